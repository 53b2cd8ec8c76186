/*
 * Supplies the Windows side of ReplaceFileWith: the check before anything is written and the final
 * move.
 */
#include "hostlib/image/file_replace.h"

#include <windows.h>

#include <cstdio>

namespace lumox::image {

bool ExistingFileWritable(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool MoveFileOver(const std::string& from, const std::string& to) {
    // Without the flag the move would fail whenever the target exists, which is the usual case
    // here.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace lumox::image
