#include "hostlib/image/file_replace.h"

#include <sys/stat.h>

#include <cstdio>

namespace lumox::image {

// A file without any write permission counts as read-only even for a user whom the system
// would let write it (root), as Windows treats its read-only attribute.
bool ExistingFileWritable(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool MoveFileOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

} // namespace lumox::image
