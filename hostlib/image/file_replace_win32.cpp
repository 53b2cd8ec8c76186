#include "hostlib/image/file_replace.h"

#include <windows.h>

namespace lumox::image {

bool MoveFileOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace lumox::image
