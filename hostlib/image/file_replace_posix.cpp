#include "hostlib/image/file_replace.h"

#include <cstdio>

namespace lumox::image {

bool MoveFileOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

} // namespace lumox::image
