// The character source the lexer reads: the bytes of one script text with push-back and the
// line counter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::compiler {

class CharSource {
public:
    // The text is copied; a NUL byte inside it ends the input there.
    CharSource(std::string_view text, std::string name);

    // The next byte (1..255), or 0 at the end of the input (and for every read after it).
    int Get();
    // Pushed-back bytes are read again, last pushed first. Pushing back 0 (the end) is a no-op.
    void PushBack(int c);
    // Get and push back at once.
    int Peek();

    // The line counter starts at 0; the lexer counts every line feed it consumes.
    int line() const { return line_; }
    void CountLine() { ++line_; }

    // The file name, or "string" for text given as a string.
    const std::string& name() const { return name_; }

private:
    std::string text_;
    std::size_t position_ = 0;
    std::vector<unsigned char> pushedBack_;
    int line_ = 0;
    std::string name_;
};

} // namespace lumox::compiler
