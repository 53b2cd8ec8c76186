// The printing settings a movie's print dialog follows, one record for the process: whether the
// dialog is shown, and, while a script context exists on the user-interface thread, the printer
// properties the script gave (orientation, copies, paper size and page size, as integers).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace lumox::mainframe {

struct PrinterProperties {
    std::optional<int> orientation, copies, paperSize, pageWidth, pageHeight;
};

struct PrintSettings {
    bool showPrintDialog = true;
    // The thread whose script context set `printerProperties`; 0 without one.
    DWORD userInterfaceThread = 0;
    const void* owner = nullptr;  // the engine that installed `printerProperties`
    // The printer properties when the script's value is an object; none otherwise. Empty
    // without a script context.
    std::function<std::optional<PrinterProperties>()> printerProperties;
};

PrintSettings& ProcessPrintSettings();

} // namespace lumox::mainframe
