// Counts the parser's descent into nested constructs and stops it at kMaxNestingDepth.
#pragma once

#include "engine/compiler/parser.h"

namespace lumox::compiler {

class Parser::NestingGuard {
public:
    explicit NestingGuard(Parser& parser) : parser_(parser) {
        if (parser_.depth_ >= kMaxNestingDepth) {
            parser_.SyntaxError(kTooDeeplyNested);
        }
        ++parser_.depth_;
    }
    ~NestingGuard() { --parser_.depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    Parser& parser_;
};

} // namespace lumox::compiler
