// OLE for this thread, from construction to destruction (OleInitialize / OleUninitialize).
#pragma once

#include <windows.h>
#include <ole2.h>

namespace lumox::framework {

class OleSession {
public:
    OleSession() : result_(OleInitialize(nullptr)) {}
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    ~OleSession() {
        if (SUCCEEDED(result_)) OleUninitialize();
    }
    bool ok() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

} // namespace lumox::framework
