#include "shell/objects/movie_text.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace lumox::objects {
namespace {

// The text as ASCII bytes; false when it holds anything else (no number then).
bool AsciiCopy(std::u16string_view text, std::string& out) {
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == 0 || c >= 0x80) return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

} // namespace

MovieText ReadMovieText(std::u16string_view text) {
    MovieText result;
    if (text == u"true") result.kind = MovieText::Kind::True;
    else if (text == u"false") result.kind = MovieText::Kind::False;
    else if (text == u"undefined") result.kind = MovieText::Kind::Undefined;
    if (result.kind != MovieText::Kind::Text) return result;

    std::string ascii;
    if (text.empty() || !AsciiCopy(text, ascii)) return result;
    const char* begin = ascii.c_str();
    const char* end = begin + ascii.size();

    char* stop = nullptr;
    errno = 0;
    const long long whole = std::strtoll(begin, &stop, 0);
    if (stop == end && stop != begin && errno == 0 && whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()) {
        result.kind = MovieText::Kind::Integer;
        result.integer = static_cast<std::int32_t>(whole);
        return result;
    }
    stop = nullptr;
    const double number = std::strtod(begin, &stop);
    if (stop == end && stop != begin) {
        result.kind = MovieText::Kind::Double;
        result.number = number;
    }
    return result;
}

} // namespace lumox::objects
