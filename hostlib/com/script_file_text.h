// The text of a script file for a script engine: the file read whole, for reading only, with its
// size checked first. The bytes are ANSI text unless they begin with a UTF-8 or UTF-16LE
// byte-order mark, which is honoured and dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lumox {

constexpr std::size_t kMaxScriptFileBytes = 64u << 20;

// The text; none, with the reason in `failure`, for a missing file, a folder, a file that cannot
// be read or one larger than `limit` bytes.
std::optional<std::wstring> ReadScriptFileText(const std::wstring& path, std::wstring& failure,
                                               std::size_t limit = kMaxScriptFileBytes);

} // namespace lumox
