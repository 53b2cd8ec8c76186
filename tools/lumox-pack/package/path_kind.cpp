#include "tools/lumox-pack/package/path_kind.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace lumox::pack {

PathKind pathKindOf(const std::string& systemPath) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(systemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
#else
    struct stat status;
    if (::lstat(systemPath.c_str(), &status) != 0) return PathKind::Missing;
    if (S_ISLNK(status.st_mode)) return PathKind::Link;
    return S_ISDIR(status.st_mode) ? PathKind::Folder : PathKind::File;
#endif
}

} // namespace lumox::pack
