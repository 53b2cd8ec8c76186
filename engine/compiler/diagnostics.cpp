/*
 * Formats printf-style messages into a fixed stack buffer and appends each as one line to a shared
 * string. Error and Warning take the same path up to Append; Error then sets the failed flag and
 * throws, so only Warning returns to its caller.
 */
#include "engine/compiler/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace lumox::compiler {
namespace {

// A longer message is cut at the buffer's end.
void Format(char (&message)[Diagnostics::kMessageSize], const char* format, va_list arguments)
    __attribute__((format(printf, 2, 0)));
void Format(char (&message)[Diagnostics::kMessageSize], const char* format, va_list arguments) {
    // The array reference keeps its size, so sizeof gives 256: up to 255 characters and the
    // terminating NUL.
    std::vsnprintf(message, sizeof message, format, arguments);
}

} // namespace

void Diagnostics::Append(const char* severity, int line, const char* message) {
    messages_ += severity;
    messages_ += ": line ";
    messages_ += std::to_string(line);
    messages_ += ": ";
    messages_ += message;
    messages_ += "\r\n";
}

void Diagnostics::Error(int line, const char* format, ...) {
    char message[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    Format(message, format, arguments);
    va_end(arguments);
    // Stored before the throw, since the catcher finds the text only in the messages.
    Append("error", line, message);
    failed_ = true;
    throw CompileError{};
}

void Diagnostics::Warning(int line, const char* format, ...) {
    char message[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    Format(message, format, arguments);
    va_end(arguments);
    Append("warning", line, message);
}

} // namespace lumox::compiler
