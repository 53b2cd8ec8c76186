// The resources of a loaded module (the running executable unless told otherwise). Win32 looks
// string types and names up without regard to case.
#pragma once

#include "shell/package/resource_source.h"

#include <windows.h>

namespace lumox::package {

class Win32Resources : public ResourceSource {
public:
    explicit Win32Resources(HMODULE module = GetModuleHandleA(nullptr)) : module_(module) {}

    std::optional<Bytes> find(std::string_view type, std::string_view name) override;
    std::string lastError() const override;

private:
    HMODULE module_;
    DWORD lastError_ = 0;
};

// The system's message for an error code, without the trailing line break.
std::string systemMessage(DWORD error);

} // namespace lumox::package
