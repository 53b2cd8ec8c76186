// The filter list of a common file dialogue from script text: parts separated by '|'
// (description, pattern, description, pattern ...).
#pragma once

#include <string>
#include <string_view>

namespace lumox::ui {

// Each '|' becomes a NUL, and the list always ends with two NULs, whether or not the text ends
// with '|'. Empty text gives an empty list (two NULs), which the dialogue reads as no filter.
std::string FilterList(std::string_view text);

} // namespace lumox::ui
