// The global functions and the classes Object, Function, Boolean and Number: the entries they
// fill in a class registration list, in the engine's registration order.
//
//   REG_GLOBAL_FUNCTIONS       NaN, Infinity, parseInt, parseFloat, escape, unescape, isNaN,
//                              isFinite, trace                        (engine/builtins/globals)
//   REG_BOOLEAN                Boolean, tag class of booleans           (engine/builtins/boolean)
//   REG_FUNCTION               Function, tag class of functions         (engine/builtins/function)
//   REG_NUMBER                 Number, tag class of numbers             (engine/builtins/number)
//   REG_OBJECT                 Object, tag class of objects             (engine/builtins/object)
//   REG_APPLICATION_FUNCTIONS  the four URI functions, only while the entry is empty: the
//                              application's routine for that entry calls RegisterUriFunctions
//                              itself (engine/builtins/globals/uri_functions.h)
#pragma once

namespace lumox {

struct ClassRegistry;

void FillCorelibEntries(ClassRegistry& registry);
// The same for the process-wide list (DefaultClassRegistry).
void RegisterCorelibClasses();

} // namespace lumox
