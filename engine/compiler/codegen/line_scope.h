// Sets the source line of the instructions emitted while a node is generated and restores the
// enclosing node's line afterwards.
#pragma once

#include "engine/compiler/codegen/code_generator.h"

namespace lumox::compiler {

class CodeGenerator::LineScope {
public:
    LineScope(CodeGenerator& generator, int line) : generator_(generator), saved_(generator.line_) {
        generator_.line_ = line;
    }
    ~LineScope() { generator_.line_ = saved_; }
    LineScope(const LineScope&) = delete;
    LineScope& operator=(const LineScope&) = delete;

private:
    CodeGenerator& generator_;
    int saved_;
};

} // namespace lumox::compiler
