#include "hostlib/common/system_message.h"

#include "engine/core/runtime_error.h"

namespace lumox {
namespace {

constexpr DWORD kMessageCapacity = 1024;

} // namespace

std::string SystemMessage(DWORD code) {
    char text[kMessageCapacity + 1] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), text, kMessageCapacity, nullptr);
    return std::string(text, n);
}

void SetSystemErrorText(Engine& engine, DWORD code) { SetErrorText(engine, SystemMessage(code)); }

} // namespace lumox
