/*
 * Sends the text as a warning first, because raising does not return.
 */
#include "engine/module/bad_bytecode.h"

#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"

namespace lumox {

void RaiseBadBytecode(Engine& engine) {
    Warn(engine, kBadBytecode);
    RaiseError(engine, kBadBytecode);
}

} // namespace lumox
