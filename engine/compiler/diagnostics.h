// The compiler's diagnostic channel: "error: line N: message" and "warning: line N: message"
// lines in the message buffer. An error ends the compilation at once by throwing CompileError,
// which the compiler entry catches.
#pragma once

#include <string>

namespace lumox::compiler {

// Thrown by Diagnostics::Error after the error line was written; carries nothing else.
struct CompileError {};

class Diagnostics {
public:
    // Messages are formatted into 256 bytes, as the longest front-end messages are far shorter.
    static constexpr std::size_t kMessageSize = 256;

    [[noreturn]] void Error(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Warning(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Every line written so far, each ending in CR LF.
    const std::string& messages() const { return messages_; }
    bool failed() const { return failed_; }

private:
    void Append(const char* severity, int line, const char* message);

    std::string messages_;
    bool failed_ = false;
};

} // namespace lumox::compiler
