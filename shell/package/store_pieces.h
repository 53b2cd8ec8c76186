// Hand-made pieces of an additional-file store, for the layouts the writer never produces
// (refused names, damaged data, absurd size fields): written with the store's own format
// constants, counted texts and byte writer, for tests, test fixtures and fuzz seeds.
#pragma once

#include "shell/package/byte_writer.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace lumox::package::pieces {

// An entry: kind (kEntryFile or kEntryFolder), counted name, size field, content. The size field
// is the content's size plus `sizeDelta`.
Bytes entry(std::uint32_t kind, const std::string& name, const Bytes& content, std::int64_t sizeDelta = 0);
// A file entry's content: the zlib stream of `data` and its CRC-32 (plus `crcDelta`).
Bytes fileContent(const std::string& data, std::uint32_t crcDelta = 0);
// The store around a root entry: magic, root, length field (the body's size unless `length`
// says otherwise), marker.
Bytes store(const Bytes& root, std::optional<std::uint32_t> length = {}, std::uint32_t marker = 1);
Bytes concat(std::initializer_list<Bytes> parts);

} // namespace lumox::package::pieces
