// Where warnings and trace output go. The host provides the sink (a trace file, a test's list,
// nothing at all); the engine hands it each text without a line end.
#pragma once

#include <string_view>

namespace lumox {

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void write(std::string_view text) = 0;
};

} // namespace lumox
