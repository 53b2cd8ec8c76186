#include "shell/mainframe/movie_size.h"

#include "shell/package/binary_file.h"
#include "shell/swf/swf_header.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace lumox::mainframe {

bool isUrl(const std::string& location) {
    const auto colon = location.find("://");
    // A drive letter ("C:\...") is one character before the colon; a scheme is longer.
    if (colon == std::string::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(location[i]))) return false;
    return true;
}

Size readMovieSize(const std::string& path) {
    auto file = package::BinaryFile::openSharedForReading(path);
    if (!file) return {};
    // The header with the largest rectangle fits in its first bytes, also compressed.
    std::vector<std::uint8_t> start(4096);
    start.resize(file.readSome(start.data(), start.size()));
    const auto read = swf::ReadHeader(start);
    if (!read.header || read.header->widthPixels <= 0 || read.header->heightPixels <= 0) return {};
    return {read.header->widthPixels, read.header->heightPixels};
}

} // namespace lumox::mainframe
