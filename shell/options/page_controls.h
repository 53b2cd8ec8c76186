// Reading and writing a page's controls against settings fields: radio groups over values,
// check boxes over bits, numbers kept within their field's range, texts within their field's size.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace lumox::options {

using RadioChoices = std::initializer_list<std::pair<int, std::uint32_t>>;  // control id, value

// Checks the button of `value` (none when no button has it).
void showRadio(HWND page, RadioChoices choices, std::uint32_t value);
// The checked button's value; `current` when none is checked.
std::uint32_t readRadio(HWND page, RadioChoices choices, std::uint32_t current);

void showFlag(HWND page, int id, std::uint32_t field, std::uint32_t bit);
std::uint32_t readFlag(HWND page, int id, std::uint32_t field, std::uint32_t bit);

void showNumber(HWND page, int id, unsigned value);
// The number typed, limited to [minimum, maximum]; `current` when the field holds none.
unsigned readNumber(HWND page, int id, unsigned minimum, unsigned maximum, unsigned current);

// Texts limited to `maxBytes` (the field's size less its terminator).
void showText(HWND page, int id, const std::string& text, std::size_t maxBytes);
std::string readText(HWND page, int id, std::size_t maxBytes);

} // namespace lumox::options
