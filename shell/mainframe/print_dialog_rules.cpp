#include "shell/mainframe/print_dialog_rules.h"

#include <limits>

namespace lumox::mainframe {
namespace {

template <typename Field>
void Store(Field& field, const std::optional<int>& value) {
    if (value && *value >= std::numeric_limits<Field>::min() && *value <= std::numeric_limits<Field>::max())
        field = static_cast<Field>(*value);
}

// The DEVNAMES names, each at its offset in characters from the structure's start.
HDC CreateFromNames(HGLOBAL namesHandle, const DEVMODEA* mode, const PrintSystem& system) {
    if (namesHandle == nullptr || system.createDC == nullptr) return nullptr;
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(namesHandle));
    if (names == nullptr) return nullptr;
    const SIZE_T size = GlobalSize(namesHandle);
    const auto* base = reinterpret_cast<const char*>(names);
    const auto name = [&](WORD offset) -> const char* {
        return offset >= sizeof(DEVNAMES) && offset < size ? base + offset : nullptr;
    };
    const char *driver = name(names->wDriverOffset), *device = name(names->wDeviceOffset),
               *output = name(names->wOutputOffset);
    HDC dc = driver && device ? system.createDC(driver, device, output, mode) : nullptr;
    GlobalUnlock(namesHandle);
    return dc;
}

} // namespace

BOOL RunPrintDialog(LPPRINTDLGA dialog, const PrintSystem& system, const PrintRules& rules) {
    if (system.printDialog == nullptr) return FALSE;
    if (dialog == nullptr) return system.printDialog(dialog);
    const DWORD asked = dialog->Flags;
    const bool wantsDC = (asked & PD_RETURNDC) != 0;
    const bool writeProperties = !rules.showPrintDialog && rules.properties.has_value();
    if (!rules.showPrintDialog) dialog->Flags |= PD_RETURNDEFAULT;
    if (writeProperties && wantsDC) dialog->Flags &= ~static_cast<DWORD>(PD_RETURNDC);

    BOOL ok = system.printDialog(dialog);
    if (!ok || !writeProperties || dialog->hDevMode == nullptr) return ok;

    auto* mode = static_cast<DEVMODEA*>(GlobalLock(dialog->hDevMode));
    if (mode == nullptr) return ok;
    const PrinterProperties& p = *rules.properties;
    Store(mode->dmOrientation, p.orientation);
    if (p.copies && *p.copies >= 1 && *p.copies <= std::numeric_limits<short>::max()) {
        if (asked & PD_USEDEVMODECOPIESANDCOLLATE) {
            mode->dmCopies = static_cast<short>(*p.copies);
            dialog->nCopies = 1;
        } else {
            dialog->nCopies = static_cast<WORD>(*p.copies);
        }
    }
    Store(mode->dmPaperSize, p.paperSize);
    Store(mode->dmPaperWidth, p.pageWidth);
    Store(mode->dmPaperLength, p.pageHeight);
    if (wantsDC) {
        dialog->Flags |= PD_RETURNDC;
        dialog->hDC = CreateFromNames(dialog->hDevNames, mode, system);
        ok = dialog->hDC != nullptr;
    }
    GlobalUnlock(dialog->hDevMode);
    return ok;
}

} // namespace lumox::mainframe
