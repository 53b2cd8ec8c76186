// The layout of the additional-file store appended to the executable:
//   "KAF" NUL, the root entry (a folder named "Application"), u32 L (bytes from "KAF" up to
//   here), u32 marker (non-zero when a store is present).
// An entry is u32 kind (0 file, else folder), a counted name, u32 size, then size bytes: a
// folder's child entries back to back, or a file's zlib stream followed by the u32 CRC-32 of
// its uncompressed bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumox::package {

constexpr char kStoreMagic[4] = {'K', 'A', 'F', '\0'};
constexpr char kStoreRootName[] = "Application";
constexpr std::size_t kStoreTrailer = 8;
constexpr std::uint32_t kEntryFile = 0;
constexpr std::uint32_t kEntryFolder = 1;
// Longer names are refused by the reader before anything is read.
constexpr std::uint32_t kMaxEntryNameUnits = 1024;
// Deeper trees are refused; Windows paths end long before.
constexpr int kMaxFolderDepth = 128;
// Extraction streams through buffers of this size.
constexpr std::size_t kExtractBuffer = 4096;

} // namespace lumox::package
