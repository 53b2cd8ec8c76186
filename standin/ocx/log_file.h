// Appends one line (see standin/core/log_line.h for the format) to the file that
// LUMOX_STANDIN_LOG names; nothing is written when it is not set.
#pragma once

#include <string>
#include <vector>

namespace lumox::standin {

// Never throws: a line that cannot be written is lost.
void WriteLog(const std::vector<std::string>& fields) noexcept;

} // namespace lumox::standin
