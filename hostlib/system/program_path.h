// The program part of a command line whose path holds blanks. Unquoted, "C:\Program Files\App\app.exe
// arg" is read shortest first ("C:\Program.exe" would win), so the longest leading run of words
// that names an existing file is quoted before the line is started.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumox::system {

// Whether a path names an existing file (not a folder).
using FileExists = std::function<bool(const std::string& path)>;

// The line with its longest leading run of two or more words that names a file (as written, or
// with ".exe" added when its last part has no extension) put in double quotes. A line that starts
// with a double quote, or where no such run names a file, is given back as it is.
std::string QuoteProgramPath(std::string_view commandLine, const FileExists& exists);

} // namespace lumox::system
