// The call instructions (internal to engine/vm): CALL, CALLNAME, CALLMETHOD and NEW. Natives are
// called through their class slots with the argument cells on the stack; script functions get a
// new frame and the run continues in their code.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Machine;

void CallInstruction(Machine& m);
void CallNameInstruction(Machine& m, SymbolId name);
void CallMethodInstruction(Machine& m, SymbolId method);
void NewInstruction(Machine& m);

} // namespace lumox
