// Running a console program for its output: standard output and standard error share one pipe,
// standard input is the NUL device (a program that reads its input then sees the end at once,
// instead of a console input that never ends), and the output is read until every holder of the
// pipe has closed it, grandchildren included.
#pragma once

#include <optional>
#include <string>

namespace lumox::system {

// Everything the program wrote, NUL bytes dropped; "" when it could not be started; none when
// the command line is longer than CreateProcessA takes.
std::optional<std::string> RunConsole(const std::string& commandLine);

} // namespace lumox::system
