#include "hostlib/ui/windows_font.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace lumox::ui {

static_assert(sizeof(LogicalFont) == sizeof(LOGFONTA));
static_assert(std::is_trivially_copyable_v<LogicalFont>);
static_assert(offsetof(LogicalFont, weight) == offsetof(LOGFONTA, lfWeight));
static_assert(offsetof(LogicalFont, charSet) == offsetof(LOGFONTA, lfCharSet));
static_assert(offsetof(LogicalFont, pitchAndFamily) == offsetof(LOGFONTA, lfPitchAndFamily));
static_assert(offsetof(LogicalFont, faceName) == offsetof(LOGFONTA, lfFaceName));

LOGFONTA ToLogFontA(const LogicalFont& font) {
    LOGFONTA out;
    std::memcpy(&out, &font, sizeof out);
    out.lfFaceName[LF_FACESIZE - 1] = '\0';
    return out;
}

LogicalFont FromLogFontA(const LOGFONTA& font) {
    LogicalFont out;
    std::memcpy(static_cast<void*>(&out), &font, sizeof out);  // the same layout, asserted above
    out.faceName[kFaceNameChars] = '\0';
    return out;
}

DeviceLogFont ConvertForDevice(const FontRecord& record, HDC device) {
    const DeviceFont converted = ConvertForDevice(record, GetDeviceCaps(device, LOGPIXELSY));
    return {ToLogFontA(converted.font), converted.colorRef};
}

} // namespace lumox::ui
