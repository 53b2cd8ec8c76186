// The process's GDI, USER and kernel handle counts, for tests that check nothing is leaked.
// GetGuiResources and GetProcessHandleCount answer on Windows; Wine 8 stubs them (they give 0),
// so there the counts come from the places Wine keeps the handles: the GDI handle table that the
// PEB points to, the window and menu handles found by probing the USER handle space, and the
// kernel handles found by probing this process's handle values.
#pragma once

#include <ostream>

struct HandleCounts {
    long gdi = 0;
    long user = 0;
    long kernel = 0;
    bool operator==(const HandleCounts&) const = default;
};

HandleCounts countHandles();

inline std::ostream& operator<<(std::ostream& out, const HandleCounts& c) {
    return out << "{gdi " << c.gdi << ", user " << c.user << ", kernel " << c.kernel << "}";
}
