// Writes the optimised instruction list into the module writer: each instruction's offset is
// the sum of the sizes before it; jumps hold the target label's offset minus their own end
// offset; each function start becomes a function-table entry. With line information, one
// record {end offset, line} is written for each instruction whose line differs from the
// previous record's (line 0 counts as the line before the first).
#pragma once

#include "engine/compiler/codegen/code_generator.h"
#include "engine/module/module_writer.h"

#include <string>

namespace lumox::compiler {

void WriteCode(InstructionList& code, ModuleWriter& writer, bool withLines);

} // namespace lumox::compiler
