// The trace sink's file: each text followed by "\r\n", flushed at once so that the trace of a
// run that ends abruptly is still there.
#pragma once

#include "engine/core/trace_sink.h"

#include <cstdio>
#include <memory>
#include <string>

namespace lumox::app {

class TraceFile : public TraceSink {
public:
    // Opens the file for writing, truncated; null when it cannot be opened.
    static std::unique_ptr<TraceFile> open(const std::string& path);
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void write(std::string_view text) override;

private:
    explicit TraceFile(std::FILE* file) : file_(file) {}

    std::FILE* file_;
};

} // namespace lumox::app
