// One run of a command line as a process of its own: its wall time, its first output line and its
// peak resident size.
#pragma once

#include <string>

namespace lumox::bench {

struct ProcessResult {
    bool ok = false;       // started and exited with status 0
    double seconds = -1;   // wall time
    long peakKilobytes = 0;
    std::string output;    // standard output and error, trailing line ends removed
};

// Runs `sh -c command` and waits for it.
ProcessResult RunProcess(const std::string& command);

// Writes text to a new temporary file whose name ends in suffix; "" on failure.
std::string WriteTempFile(const std::string& text, const char* suffix);

} // namespace lumox::bench
