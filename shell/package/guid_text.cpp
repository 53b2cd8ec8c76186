/*
 * Formats the GUID in one snprintf call, widening each part to unsigned first; 38 characters and
 * the NUL fit the 40-byte buffer, so nothing is cut.
 */
#include "shell/package/guid_text.h"

#include <cstdio>

namespace lumox::package {

std::string guidText(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                     const std::uint8_t (&data4)[8]) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(data1), unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2],
                  data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

} // namespace lumox::package
