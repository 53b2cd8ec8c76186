// Test support: a trace sink that keeps every traced line, joined with "\n".
#pragma once

#include "engine/core/trace_sink.h"

#include <string>
#include <string_view>

namespace lumox::testing {

class JoinedTrace : public TraceSink {
public:
    void write(std::string_view text) override {
        if (written++ > 0) lines += "\n";
        lines += text;
    }
    std::string lines;
    int written = 0;
};

} // namespace lumox::testing
