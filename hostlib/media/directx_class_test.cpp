// DirectX and Joystick under Wine: DirectDraw on the session's Xvfb screen (1280 x 1024, one
// mode), DirectInput without joysticks. The failure paths through the engine's own dispatch,
// with the test player host's frame as the main frame, and without a host.
#include "hostlib/player/player_host.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <string>

namespace lumox {
namespace {

using testing::HostClassTest;
using testing::PlayerHostClassTest;

class DirectXTest : public PlayerHostClassTest {
protected:
    std::string Run(const std::string& text) {
        const testing::ScriptOutcome outcome = RunScript(text);
        EXPECT_TRUE(outcome.ran) << outcome.error << "\n" << text;
        return outcome.last;
    }
};

TEST_F(DirectXTest, DisplayModesOfTheSessionScreen) {
    HWND frame = host->mainFrame().handle();
    ShowWindow(frame, SW_SHOWNORMAL);  // as a user sees it
    RECT before{};
    GetWindowRect(frame, &before);
    const LONG style = GetWindowLongA(frame, GWL_STYLE), exStyle = GetWindowLongA(frame, GWL_EXSTYLE);
    struct Case { const char* expression; const char* expected; };
    const Case cases[] = {
        {"String(DirectX()) + ' ' + String(new DirectX())", "[object DirectX] [object DirectX]"},
        {"DirectX.canSetDisplayMode()", "true"},
        {"DirectX.restore()", "true"},  // nothing was changed
        {"DirectX.setDisplayMode(1280, 1024)", "false"},
        {"DirectX.setDisplayMode(1280, 1024, 32.5)", "false"},
        {"DirectX.setDisplayMode('1280', 1024, 32)", "false"},
        {"DirectX.setDisplayMode(-1280, 1024, 32)", "false"},
        {"DirectX.setDisplayMode(1280, 1024, 32)", "true"},
        {"DirectX.setDisplayMode(1024, 768, 32)", "false"},
        {"DirectX.setDisplayMode(123, 45, 32)", "false"},
        {"DirectX.canSetDisplayMode()", "true"},
        {"DirectX.restore()", "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
    // What the display change sends the frame is handled first.
    for (int i = 0; i < 50; ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT after{};
    GetWindowRect(frame, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << after.left << "," << after.top << " " << after.right << "," << after.bottom;
    EXPECT_EQ(GetWindowLongA(frame, GWL_STYLE), style);
    EXPECT_EQ(GetWindowLongA(frame, GWL_EXSTYLE), exStyle);
    ShowWindow(frame, SW_HIDE);
}

TEST_F(DirectXTest, NoJoysticksAndEveryFailedAcquisitionIsNull) {
    struct Case { const char* expression; const char* expected; };
    const Case cases[] = {
        {"DirectX.joysticks.length", "0"},
        {"Joystick('not a guid') === null", "true"},
        {"new Joystick() === null", "true"},
        {"Joystick(7) === null", "true"},
        // Not registered.
        {"Joystick('{01234567-89AB-CDEF-0123-456789ABCDEF}') === null", "true"},
        {"DirectX.acquireJoystick('{01234567-89AB-CDEF-0123-456789ABCDEF}') === null", "true"},
        // The system mouse: made, then refused the exclusive background level.
        {"new Joystick('{6F1D2B60-D5A0-11CF-BFC7-444553540000}') === null", "true"},
        {"DirectX.acquireJoystick('{6f1d2b60-d5a0-11cf-bfc7-444553540000}') === null", "true"},
        {"String(Joystick)", "[object Joystick]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
}

// The lumox tool's case: no main frame, and COM not set up on this thread.
class DirectXWithoutHostTest : public HostClassTest {};

TEST_F(DirectXWithoutHostTest, EveryMemberGivesItsFailureValue) {
    const testing::ScriptOutcome outcome = RunScript(
        "[DirectX.setDisplayMode(1280, 1024, 32), DirectX.restore(), DirectX.joysticks.length, "
        "DirectX.acquireJoystick('{6F1D2B60-D5A0-11CF-BFC7-444553540000}') === null, "
        "Joystick('{6F1D2B60-D5A0-11CF-BFC7-444553540000}') === null].join(' ')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "false true 0 true true");
}

} // namespace
} // namespace lumox
