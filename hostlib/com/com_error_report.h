// The one road of a failed automation call: its text goes to the trace output, then to the
// class-wide onError handler, then to the engine's error buffer (last, because calling the
// handler clears the buffer).
#pragma once

#include <string_view>

namespace lumox {

struct Engine;
struct NativeClass;

// Reports a failure text (never empty) of an automation call made through the class `cls`.
void ReportComError(Engine& engine, const NativeClass* cls, std::u16string_view text);

} // namespace lumox
