// ICMP.DLL's echo functions, loaded by name for the life of the object: usable only when all
// three are there.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

namespace lumox {

class IcmpLibrary {
public:
    using CreateFile = HANDLE(WINAPI*)();
    using CloseHandle = BOOL(WINAPI*)(HANDLE);
    using SendEcho = DWORD(WINAPI*)(HANDLE, IPAddr, LPVOID, WORD, PIP_OPTION_INFORMATION, LPVOID, DWORD, DWORD);

    IcmpLibrary();
    ~IcmpLibrary();
    IcmpLibrary(const IcmpLibrary&) = delete;
    IcmpLibrary& operator=(const IcmpLibrary&) = delete;

    bool usable() const { return create != nullptr && close != nullptr && send != nullptr; }

    CreateFile create = nullptr;
    CloseHandle close = nullptr;
    SendEcho send = nullptr;

private:
    HMODULE module_;
};

} // namespace lumox
