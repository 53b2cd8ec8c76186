/*
 * Puts new contents in place of a file in stages, giving up at the first one that fails. The
 * target is checked first, then an unused neighbouring name is chosen, filled and closed, and only
 * then moved over the target. A failure after the temporary file was opened also removes it.
 */
#include "hostlib/image/file_replace.h"

#include <chrono>
#include <cstdio>

namespace lumox::image {
namespace {

bool Exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// A name beside the target that no file has yet.
std::string FreshNameBeside(const std::string& target) {
    static unsigned counter = 0;
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        // The counter rises with each attempt, so a name already taken leads to a different one.
        std::snprintf(suffix, sizeof suffix, ".~%llx%x.tmp", now & 0xFFFFFFFFFFull, ++counter);
        std::string name = target + suffix;
        if (!Exists(name)) return name;
    }
    return {};
}

} // namespace

bool ReplaceFileWith(const std::string& target, std::span<const std::uint8_t> bytes) {
    if (target.empty() || (Exists(target) && !ExistingFileWritable(target))) return false;
    const std::string temporary = FreshNameBeside(target);
    if (temporary.empty()) return false;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as much as the
    // write's.
    const bool closed = std::fclose(file) == 0;
    if (written && closed && MoveFileOver(temporary, target)) return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace lumox::image
