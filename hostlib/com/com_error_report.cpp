#include "hostlib/com/com_error_report.h"

#include "hostlib/com/com_class_state.h"

#include "engine/binding/class_binding.h"
#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/pins/pin.h"
#include "engine/platform/code_page.h"
#include "engine/strings/string_record.h"

#include <string>

namespace lumox {

void ReportComError(Engine& engine, const NativeClass* cls, std::u16string_view text) {
    const std::string ansi = WideToAnsi(text);
    Warn(engine, ansi);
    ComClassState* state = ComStateOf(cls);
    if (state != nullptr && state->onError != nullptr && !state->reporting) {
        // Copies: the handler may replace itself, which frees its pin. The argument lives on the
        // value stack once CallValue has copied it there.
        const Value handler = state->onError->value;
        const Value cells[2] = {Value::Integer(1), StringFromWide(engine, text)};
        state->reporting = true;
        if (CallValue(engine, nullptr, handler, 2, cells) != 1) Warn(engine, engine.errorBuffer);
        state->reporting = false;
    }
    SetErrorText(engine, ansi);
}

} // namespace lumox
