/*
 * Hands out a script text one byte at a time, taking pushed-back bytes before stored ones.
 */
#include "engine/compiler/char_source.h"

namespace lumox::compiler {

CharSource::CharSource(std::string_view text, std::string name)
    : text_(text.substr(0, text.find('\0'))), name_(std::move(name)) {}

int CharSource::Get() {
    if (!pushedBack_.empty()) {
        const int c = pushedBack_.back();
        pushedBack_.pop_back();
        return c;
    }
    if (position_ >= text_.size()) {
        return 0;
    }
    // The cast keeps bytes above 127 positive where char is signed, so 0xE9 gives 233, not -23.
    return static_cast<unsigned char>(text_[position_++]);
}

void CharSource::PushBack(int c) {
    if (c != 0) {
        pushedBack_.push_back(static_cast<unsigned char>(c));
    }
}

int CharSource::Peek() {
    const int c = Get();
    PushBack(c);
    return c;
}

} // namespace lumox::compiler
