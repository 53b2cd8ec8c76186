// A font record on Windows: its LogicalFont as the system's LOGFONTA (the same fields in the
// same layout), and the record converted for a real device context.
#pragma once

#include "hostlib/ui/font_record.h"

#include <windows.h>

namespace lumox::ui {

LOGFONTA ToLogFontA(const LogicalFont& font);
LogicalFont FromLogFontA(const LOGFONTA& font);

// The record's LOGFONTA with its height for the device's LOGPIXELSY, and its colour as a
// COLORREF.
struct DeviceLogFont {
    LOGFONTA font;
    COLORREF colour;
};
DeviceLogFont ConvertForDevice(const FontRecord& record, HDC device);

} // namespace lumox::ui
