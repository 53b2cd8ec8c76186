/*
 * Cuts a command line into items in one left-to-right pass and hands back those after the program.
 * Split keeps the program's slot even when it is empty, so CommandArguments can erase the first
 * item without looking at it.
 */
#include "shell/objects/command_items.h"

namespace lumox::objects {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every item; the first one (the program) is kept even when empty, so that it is always known.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::string item;
        if (line[i] == '"' || line[i] == '\'') {
            const char mark = line[i++];
            const std::size_t end = line.find(mark, i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            item = line.substr(i, stop - i);
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) ++i;
            item = line.substr(start, i - start);
        }
        // An empty item can only come from a pair of marks. For the line `"" a "" b` the first is
        // kept as the program, the later one is dropped, and the arguments are a and b.
        if (!item.empty() || items.empty()) items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::vector<std::string> CommandArguments(std::string_view line) {
    std::vector<std::string> items = Split(line);
    if (!items.empty()) items.erase(items.begin());
    return items;
}

} // namespace lumox::objects
