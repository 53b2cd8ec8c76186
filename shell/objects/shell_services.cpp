#include "shell/objects/shell_services.h"

#include "shell/mainframe/main_frame.h"

namespace lumox::objects {
namespace {

ShellServices* installed = nullptr;

} // namespace

void InstallShellServices(ShellServices* services) { installed = services; }

ShellServices* CurrentShellServices() { return installed; }

mainframe::CMainFrame* CurrentFrame() {
    if (installed == nullptr || installed->frame == nullptr) return nullptr;
    return installed->frame->handle() != nullptr ? installed->frame : nullptr;
}

} // namespace lumox::objects
