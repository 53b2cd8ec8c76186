#include "hostlib/system/console_output.h"

namespace lumox::system {

void ConsoleOutput::append(const char* piece, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (piece[i] != '\0') text_ += piece[i];
    }
}

} // namespace lumox::system
