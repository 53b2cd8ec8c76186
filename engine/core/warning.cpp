/*
 * Passes warning texts to the host's sink, cutting them after any name has been filled in.
 */
#include "engine/core/warning.h"

#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"

#include <string>

namespace lumox {

void Warn(Engine& engine, std::string_view text) {
    if (engine.traceSink == nullptr) return;
    engine.traceSink->write(text.substr(0, kWarningBufferSize - 1));
}

void WarnWithName(Engine& engine, std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    const std::size_t at = text.find("%s");
    // Only the first marker is replaced; without one the name is dropped.
    if (at != std::string::npos) text.replace(at, 2, name);
    Warn(engine, text);
}

} // namespace lumox
