#include "shell/mainframe/print_settings.h"

namespace lumox::mainframe {

PrintSettings& ProcessPrintSettings() {
    static PrintSettings settings;
    return settings;
}

} // namespace lumox::mainframe
