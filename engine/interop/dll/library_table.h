// The process-wide table of libraries that imported functions use: 127 buckets by the name hash
// of the library's key, one entry per library with the number of imported function objects that
// use it. The library is released when the last of them is destroyed.
#pragma once

#include "engine/interop/dll/dynamic_library.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumox::interop {

struct LibraryEntry {
    std::string key;
    LibraryHandle handle = nullptr;
    std::uint32_t count = 0;
    LibraryEntry* next = nullptr;
};

class LibraryTable {
public:
    static constexpr std::size_t kBuckets = 127;

    static LibraryTable& instance();

    // Takes over a freshly loaded handle: joins the entry of the same key (releasing the
    // duplicate handle) or adds a new entry at the head of its bucket.
    LibraryEntry* acquire(LibraryHandle handle, const std::string& key);
    // One user fewer; at none the entry is unlinked and its library released.
    void release(LibraryEntry* entry);

    const LibraryEntry* find(const std::string& key) const;
    std::size_t size() const;

private:
    static std::size_t bucketOf(const std::string& key);
    LibraryEntry* buckets_[kBuckets] = {};
};

} // namespace lumox::interop
