// This process's environment variables, read and changed through the system's ANSI calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumox::system {

// None when the block cannot be read.
std::optional<std::vector<std::string>> EnvironmentVariableNames();
// The value; "" for a variable whose value is empty; none when the variable does not exist.
std::optional<std::string> EnvironmentVariable(const std::string& name);
bool SetEnvironmentVariableValue(const std::string& name, const std::string& value);
bool DeleteEnvironmentVariable(const std::string& name);
// The text with its %NAME% references expanded, never cut; none on failure.
std::optional<std::string> ExpandEnvironmentText(const std::string& text);

} // namespace lumox::system
