// Description files are UTF-8; packaged texts are ANSI (the system code page) on their way to
// UTF-16. These convert between the two through the engine's code-page layer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::pack {

// None when the text is not valid UTF-8 or holds a character the ANSI code page lacks.
std::optional<std::string> utf8ToAnsi(std::string_view utf8);
std::string ansiToUtf8(std::string_view ansi);

std::optional<std::u16string> utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::u16string_view wide);

// A path as the C library's file functions take it: ANSI on Windows, the bytes elsewhere.
std::string systemPath(const std::filesystem::path& path);
std::filesystem::path fromSystemPath(const std::string& path);

} // namespace lumox::pack
