// The movie variables a script binds on FlashPlayer: the paths in the class's binding tables,
// their script values in an array kept in a global (so the collector sees them), reads and
// writes of bound names on FlashPlayer and on MovieClip objects, and updateData.
#pragma once

#include "engine/value/value.h"
#include "framework/flash/shockwave_flash.h"

#include <string>
#include <string_view>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

class BindingTables;

void BindMovieVariable(Engine& engine, std::u16string_view path);
void UnbindMovieVariable(Engine& engine, std::u16string_view path);
void UnbindAllMovieVariables(Engine& engine);

// Towards the script: every bound path read from the movie (a failed read keeps the value);
// towards the movie: every bound value written as its text.
void UpdateBoundVariables(Engine& engine, framework::CShockwaveFlash& control, bool toScript);

// A read or write of `name` among the bound names: a bound variable's value, a MovieClip for a
// known prefix. Gives 1 when handled; an unbound write is handled (ignored) only when
// `ignoreUnboundWrites` (FlashPlayer), else left to the engine (MovieClip).
int BoundNameProperty(Engine& engine, BindingTables& tables, const std::u16string& name, int mode, Value& cell,
                      bool ignoreUnboundWrites);

} // namespace lumox::objects
