#include "hostlib/net/inet/icmp_library.h"

namespace lumox {
namespace {

template <typename F>
F Function(HMODULE module, const char* name) {
    return module != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace

IcmpLibrary::IcmpLibrary() : module_(LoadLibraryA("icmp.dll")) {
    create = Function<CreateFile>(module_, "IcmpCreateFile");
    close = Function<CloseHandle>(module_, "IcmpCloseHandle");
    send = Function<SendEcho>(module_, "IcmpSendEcho");
}

IcmpLibrary::~IcmpLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
}

} // namespace lumox
