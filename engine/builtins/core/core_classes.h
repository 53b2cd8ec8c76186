// The minimal Array class that generated code needs: array literals construct through the
// global `Array` with a negative count (the arguments are the elements). Only the constructor
// exists so far; the class's methods come with the Array built-in. (`Object`, which object
// literals and the arguments object need, is the full class of engine/builtins/object.)
#pragma once

namespace lumox {

struct Engine;

// Fills the Array entry of the process-wide class registration list when it is empty.
void RegisterCoreClasses();

// The registration routine itself: binds the class object to `Array` and makes the class the tag
// class of arrays.
void RegisterArrayClass(Engine& engine);

} // namespace lumox
