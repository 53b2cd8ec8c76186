// What the ActiveXObject class keeps for its engine, and the one road of a failed automation
// call: its text goes to the trace output, then to the class-wide onError handler, then to the
// engine's error buffer (last, because calling the handler clears the buffer).
#pragma once

#include <string_view>

namespace lumox {

struct Engine;
struct NativeClass;
struct Pin;

struct ComClassState {
    bool uninitialize = false;  // CoInitialize succeeded for this engine: undone with the class
    Pin* onError = nullptr;     // the handler function, pinned while it is the handler
    bool reporting = false;     // the handler is running: its own failures only reach the trace
};

// The state of the ActiveXObject class `cls`; null when it has none.
ComClassState* ComStateOf(const NativeClass* cls);

// Reports a failure text (never empty) of an automation call made through the class `cls`.
void ReportComError(Engine& engine, const NativeClass* cls, std::u16string_view text);

} // namespace lumox
