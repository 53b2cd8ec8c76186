/*
 * Carries settings values to dialog controls and back. The radio and number readers take the
 * field's present value and return it when the control gives no answer.
 */
#include "shell/options/page_controls.h"

#include <cstdlib>
#include <vector>

namespace lumox::options {

void showRadio(HWND page, RadioChoices choices, std::uint32_t value) {
    for (const auto& [id, choice] : choices) CheckDlgButton(page, id, choice == value ? BST_CHECKED : BST_UNCHECKED);
}

std::uint32_t readRadio(HWND page, RadioChoices choices, std::uint32_t current) {
    for (const auto& [id, choice] : choices)
        if (IsDlgButtonChecked(page, id) == BST_CHECKED) return choice;
    return current;
}

void showFlag(HWND page, int id, std::uint32_t field, std::uint32_t bit) {
    CheckDlgButton(page, id, (field & bit) ? BST_CHECKED : BST_UNCHECKED);
}

std::uint32_t readFlag(HWND page, int id, std::uint32_t field, std::uint32_t bit) {
    // Bits other than `bit` pass through: field 0x110 with bit 0x10 unchecked gives 0x100.
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? (field | bit) : (field & ~bit);
}

void showNumber(HWND page, int id, unsigned value) { SetDlgItemInt(page, id, value, FALSE); }

unsigned readNumber(HWND page, int id, unsigned minimum, unsigned maximum, unsigned current) {
    char text[32] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    char* end = nullptr;
    // Parsed in 64 bits so that 70000 meets the range check before it is narrowed; "12px" reads as
    // 12.
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text) return current;
    if (value < minimum) return minimum;
    return value > maximum ? maximum : static_cast<unsigned>(value);
}

void showText(HWND page, int id, const std::string& text, std::size_t maxBytes) {
    // EM_LIMITTEXT holds back typing only, not text set by the program, hence the cut below as
    // well.
    SendDlgItemMessageA(page, id, EM_LIMITTEXT, maxBytes, 0);
    SetDlgItemTextA(page, id, text.substr(0, maxBytes).c_str());
}

std::string readText(HWND page, int id, std::size_t maxBytes) {
    std::vector<char> text(maxBytes + 1);
    GetDlgItemTextA(page, id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

} // namespace lumox::options
