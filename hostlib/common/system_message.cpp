#include "hostlib/common/system_message.h"

#include "engine/core/runtime_error.h"

namespace lumox {

namespace {
constexpr DWORD kLongestMessage = 1024;
} // namespace

std::string SystemMessage(DWORD code) {
    char text[kLongestMessage + 1];
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, kLongestMessage, nullptr);
    return std::string(text, n);
}

void SetSystemErrorText(Engine& engine, DWORD code) {
    const std::string text = SystemMessage(code);
    SetErrorText(engine, text.empty() ? "System error " + std::to_string(code) + "." : text);
}

} // namespace lumox
