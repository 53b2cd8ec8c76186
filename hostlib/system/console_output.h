// The text a console program writes, gathered from the pieces its pipe gives: NUL bytes are
// dropped and every other byte is kept, however the reads split the output.
#pragma once

#include <cstddef>
#include <string>

namespace lumox::system {

class ConsoleOutput {
public:
    void append(const char* piece, std::size_t size);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace lumox::system
