#include "hostlib/net/wininet_loader.h"

#include <array>
#include <mutex>

namespace lumox {
namespace {

std::mutex loaderLock;
HMODULE loadedModule = nullptr;
int references = 0;

template <typename F>
FARPROC* SlotOf(F*& function) {
    return reinterpret_cast<FARPROC*>(&function);
}

} // namespace

WinInetLibrary::WinInetLibrary() {
    const std::lock_guard lock(loaderLock);
    if (references == 0) loadedModule = LoadLibraryA("wininet.dll");
    if (loadedModule == nullptr) {
        module_ = nullptr;
        return;
    }
    ++references;
    module_ = loadedModule;
}

WinInetLibrary::~WinInetLibrary() {
    if (module_ == nullptr) return;
    const std::lock_guard lock(loaderLock);
    if (--references == 0) {
        FreeLibrary(loadedModule);
        loadedModule = nullptr;
    }
}

bool WinInetLibrary::resolve(std::span<const Slot> slots) const {
    bool all = module_ != nullptr;
    for (const Slot& slot : slots) {
        *slot.address = all ? GetProcAddress(module_, slot.name) : nullptr;
        all = all && *slot.address != nullptr;
    }
    if (!all) {
        for (const Slot& slot : slots) *slot.address = nullptr;
    }
    return all;
}

WinInetHttp::WinInetHttp() {
    const std::array<WinInetLibrary::Slot, 12> slots{{
        {"InternetCanonicalizeUrlA", SlotOf(canonicalizeUrl)},
        {"InternetOpenA", SlotOf(open)},
        {"InternetOpenUrlA", SlotOf(openUrl)},
        {"InternetReadFile", SlotOf(readFile)},
        {"InternetCloseHandle", SlotOf(closeHandle)},
        {"InternetCrackUrlA", SlotOf(crackUrl)},
        {"InternetConnectA", SlotOf(connect)},
        {"HttpOpenRequestA", SlotOf(openRequest)},
        {"HttpSendRequestA", SlotOf(sendRequest)},
        {"HttpQueryInfoA", SlotOf(queryInfo)},
        {"InternetSetOptionA", SlotOf(setOption)},
        {"InternetGetLastResponseInfoA", SlotOf(lastResponseInfo)},
    }};
    ready_ = library.resolve(slots);
}

WinInetFtp::WinInetFtp() {
    const std::array<WinInetLibrary::Slot, 16> slots{{
        {"InternetOpenA", SlotOf(open)},
        {"InternetReadFile", SlotOf(readFile)},
        {"InternetCloseHandle", SlotOf(closeHandle)},
        {"InternetSetOptionA", SlotOf(setOption)},
        {"InternetConnectA", SlotOf(connect)},
        {"FtpFindFirstFileA", SlotOf(findFirstFile)},
        {"FtpOpenFileA", SlotOf(openFile)},
        {"FtpGetCurrentDirectoryA", SlotOf(getCurrentDirectory)},
        {"FtpSetCurrentDirectoryA", SlotOf(setCurrentDirectory)},
        {"FtpCreateDirectoryA", SlotOf(createDirectory)},
        {"FtpRemoveDirectoryA", SlotOf(removeDirectory)},
        {"FtpDeleteFileA", SlotOf(deleteFile)},
        {"FtpRenameFileA", SlotOf(renameFile)},
        {"InternetFindNextFileA", SlotOf(findNextFile)},
        {"InternetWriteFile", SlotOf(writeFile)},
        {"FtpGetFileSize", SlotOf(getFileSize)},
    }};
    ready_ = library.resolve(slots);
}

} // namespace lumox
