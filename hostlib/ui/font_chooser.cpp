/*
 * Runs the system's font dialogue and converts both ways: a font record goes in as a LOGFONTA and
 * a COLORREF for the screen, and the choice comes back as a new record.
 */
#include "hostlib/ui/font_chooser.h"

#include "framework/handles/unique_handle.h"
#include "hostlib/ui/color_value.h"
#include "hostlib/ui/windows_font.h"

#include <commdlg.h>

namespace lumox::ui {

FontChoice ChooseScreenFont(HWND owner, const FontRecord* initial) {
    LOGFONTA font{};
    CHOOSEFONTA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpLogFont = &font;
    request.Flags = CF_SCREENFONTS | CF_EFFECTS;
    if (initial != nullptr) {
        const framework::WindowDC screen(nullptr);
        const DeviceLogFont converted = ConvertForDevice(*initial, screen.get());
        font = converted.font;
        request.rgbColors = converted.colour;
        request.iPointSize = PointSizeTenths(initial->size);
        request.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    FontChoice choice;
    if (!ChooseFontA(&request)) {
        choice.error = CommDlgExtendedError();
        return choice;
    }
    // iPointSize counts tenths of a point, so 120 becomes 12 and a fraction is dropped. The colour
    // returns from COLORREF to script order.
    choice.chosen = FontRecord{FromLogFontA(font), SwapRedAndBlue(request.rgbColors), request.iPointSize / 10};
    return choice;
}

} // namespace lumox::ui
