/*
 * Writes a one-line exception report through a fixed buffer, without building a std::string;
 * reports are cut at 511 characters.
 */
#include "framework/core/guard.h"

#include <windows.h>

#include <cstdio>

namespace lumox::framework {

void reportEscapedException(const char* where, const std::exception* e) noexcept {
    char text[512];
    std::snprintf(text, sizeof text, "lumox: exception stopped at %s: %s\n", where,
                  e ? e->what() : "unknown exception");
    OutputDebugStringA(text);
    std::fputs(text, stderr);
}

} // namespace lumox::framework
