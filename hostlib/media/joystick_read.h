// What one joystick poll calls: direction handlers for an axis past the dead zone around the
// centre of the device's range, then the press handler for each button held. Portable, so the
// rule is tested in both trees; the Joystick class makes the calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumox::media {

struct JoystickAxes {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::array<std::uint8_t, 32> buttons{};  // bit 7 set: held
};

struct JoystickRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

enum class JoystickHandler : unsigned char { Left, Up, Right, Down, Press };

struct JoystickCall {
    JoystickHandler handler;
    int button = -1;  // Press only: the button's index
    bool operator==(const JoystickCall&) const = default;
};

constexpr std::int32_t kDefaultDeadZone = 2000;

// X below centre - dead zone: Left, above centre + dead zone: Right; Y likewise Up and Down;
// then Press for each held button in index order. The centre is (min + max + 1) / 2 of the
// range, 0 without one; the dead zone is 2000 without one.
std::vector<JoystickCall> JoystickCalls(const JoystickAxes& axes, std::optional<JoystickRange> range,
                                        std::optional<std::int32_t> deadZone);

} // namespace lumox::media
