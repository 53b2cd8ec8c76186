/*
 * Picks the name attribute and the first argument out of an invoke request by searching the text
 * for a few fixed markers, without a full XML parser. A missing invoke tag or name gives nullopt;
 * a missing, empty or unclosed argument still gives a request, with firstArgument left as
 * constructed. The argument is kept as raw XML, its own tags included.
 */
#include "standin/core/invoke_request.h"

namespace lumox::standin {

namespace {

// The end (one past '>') of the element that starts at xml[start] == '<', or npos.
std::size_t ElementEnd(std::string_view xml, std::size_t start) {
    // Elements still open. An opening tag adds one, a closing tag takes one away and a
    // self-closing tag leaves it, so a lone self-closing element ends at once with 0.
    int depth = 0;
    std::size_t at = start;
    while (at < xml.size()) {
        const std::size_t open = xml.find('<', at);
        if (open == std::string_view::npos)
            return std::string_view::npos;
        const std::size_t close = xml.find('>', open);
        if (close == std::string_view::npos)
            return std::string_view::npos;
        if (xml.compare(open, 2, "</") == 0)
            --depth;
        else if (xml[close - 1] != '/')
            ++depth;
        at = close + 1;
        if (depth <= 0)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

std::optional<InvokeRequest> ParseInvokeRequest(std::string_view xml) {
    const std::size_t invoke = xml.find("<invoke");
    if (invoke == std::string_view::npos)
        return std::nullopt;
    const std::size_t tagEnd = xml.find('>', invoke);
    if (tagEnd == std::string_view::npos)
        return std::nullopt;
    // Cut at the tag's end so that a name attribute of a later element is not picked up.
    const std::string_view tag = xml.substr(invoke, tagEnd - invoke);
    const std::size_t name = tag.find("name=\"");
    if (name == std::string_view::npos)
        return std::nullopt;
    const std::size_t nameEnd = tag.find('"', name + 6);
    if (nameEnd == std::string_view::npos)
        return std::nullopt;
    InvokeRequest request;
    request.name = std::string(tag.substr(name + 6, nameEnd - name - 6));

    const std::size_t arguments = xml.find("<arguments>", tagEnd);
    if (arguments != std::string_view::npos) {
        const std::size_t first = xml.find('<', arguments + 11);
        // A closing tag right here means the list holds no element.
        if (first != std::string_view::npos && xml.compare(first, 2, "</") != 0) {
            const std::size_t end = ElementEnd(xml, first);
            if (end != std::string_view::npos)
                request.firstArgument = std::string(xml.substr(first, end - first));
        }
    }
    return request;
}

} // namespace lumox::standin
