// The minimal Object and Array classes that generated code needs: object literals and the
// arguments object construct through the global `Object`, array literals through `Array` with a
// negative count (the arguments are the elements). Only the constructors exist so far; the
// classes' methods come with the built-in classes.
#pragma once

namespace lumox {

struct Engine;

// Fills the Object and Array entries of the process-wide class registration list (once).
void RegisterCoreClasses();

// The registration routines themselves: bind the class object to its global and make the
// class the tag class of its values.
void RegisterObjectClass(Engine& engine);
void RegisterArrayClass(Engine& engine);

} // namespace lumox
