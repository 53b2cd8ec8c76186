// GUIDs in registry text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::package {

std::string guidText(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                     const std::uint8_t (&data4)[8]);

} // namespace lumox::package
