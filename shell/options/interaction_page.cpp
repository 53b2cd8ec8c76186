#include "shell/options/options_pages.h"

#include "shell/options/options_resources.h"
#include "shell/options/page_controls.h"

#include <commctrl.h>

namespace lumox::options {
namespace {

constexpr std::uint32_t kKeyHandling = 0x11;  // send to the movie, or ignore: one of them

const RadioChoices kLeftButton{{LUMOX_LEFT_SEND, 0}, {LUMOX_LEFT_DRAG, 1}, {LUMOX_LEFT_IGNORE, 2}};
const RadioChoices kRightButton{{LUMOX_RIGHT_PLAYER_MENU, 0}, {LUMOX_RIGHT_CONTEXT_MENU, 1}, {LUMOX_RIGHT_IGNORE, 2}};
const RadioChoices kKeys{{LUMOX_KEYS_SEND, 0x1}, {LUMOX_KEYS_IGNORE, 0x10}};

} // namespace

void InteractionPage::show() {
    HWND page = handle();
    showRadio(page, kLeftButton, copy_.leftButton);
    showRadio(page, kRightButton, copy_.rightButton);
    showRadio(page, kKeys, copy_.keyPress & kKeyHandling);
    showFlag(page, LUMOX_KEYS_NO_WINDOWS_KEYS, copy_.keyPress, 0x100);
    showFlag(page, LUMOX_LOCK_TASK_SWITCH, copy_.systemLocks, 0x1);
    showFlag(page, LUMOX_LOCK_CURSORS, copy_.systemLocks, 0x10);
    showFlag(page, LUMOX_LOCK_SCREEN_SAVER, copy_.systemLocks, 0x100);
    showFlag(page, LUMOX_EXIT_ESCAPE, copy_.exitKeys, 0x1);
    showFlag(page, LUMOX_EXIT_HOT_KEY, copy_.exitKeys, 0x10);
    // The control's word: the key's code in the low byte, its modifiers (HOTKEYF_*) above.
    SendDlgItemMessageA(page, LUMOX_HOT_KEY, HKM_SETHOTKEY,
                        MAKEWORD(copy_.hotKeyCode & 0xFF, copy_.hotKeyModifiers & 0xFF), 0);
}

void InteractionPage::store() {
    HWND page = handle();
    copy_.leftButton = readRadio(page, kLeftButton, copy_.leftButton);
    copy_.rightButton = readRadio(page, kRightButton, copy_.rightButton);
    const std::uint32_t keys = readRadio(page, kKeys, copy_.keyPress & kKeyHandling);
    copy_.keyPress = readFlag(page, LUMOX_KEYS_NO_WINDOWS_KEYS, (copy_.keyPress & ~kKeyHandling) | keys, 0x100);
    copy_.systemLocks = readFlag(page, LUMOX_LOCK_TASK_SWITCH, copy_.systemLocks, 0x1);
    copy_.systemLocks = readFlag(page, LUMOX_LOCK_CURSORS, copy_.systemLocks, 0x10);
    copy_.systemLocks = readFlag(page, LUMOX_LOCK_SCREEN_SAVER, copy_.systemLocks, 0x100);
    copy_.exitKeys = readFlag(page, LUMOX_EXIT_ESCAPE, copy_.exitKeys, 0x1);
    copy_.exitKeys = readFlag(page, LUMOX_EXIT_HOT_KEY, copy_.exitKeys, 0x10);
    const auto word = static_cast<WORD>(SendDlgItemMessageA(page, LUMOX_HOT_KEY, HKM_GETHOTKEY, 0, 0));
    const std::uint16_t code = LOBYTE(word), modifiers = HIBYTE(word);
    // The high bytes the control cannot show stay as they were.
    copy_.hotKeyCode = static_cast<std::uint16_t>((copy_.hotKeyCode & 0xFF00) | code);
    copy_.hotKeyModifiers = static_cast<std::uint16_t>((copy_.hotKeyModifiers & 0xFF00) | modifiers);
}

} // namespace lumox::options
