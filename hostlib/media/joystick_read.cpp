#include "hostlib/media/joystick_read.h"

namespace lumox::media {

std::vector<JoystickCall> JoystickCalls(const JoystickAxes& axes, std::optional<JoystickRange> range,
                                        std::optional<std::int32_t> deadZone) {
    // 64-bit: the bounds and the dead zone come from the device and may be extreme.
    const std::int64_t centre =
        range ? (static_cast<std::int64_t>(range->minimum) + range->maximum + 1) / 2 : 0;
    const std::int64_t zone = deadZone.value_or(kDefaultDeadZone);
    std::vector<JoystickCall> calls;
    if (axes.x < centre - zone) calls.push_back({JoystickHandler::Left});
    else if (axes.x > centre + zone) calls.push_back({JoystickHandler::Right});
    if (axes.y < centre - zone) calls.push_back({JoystickHandler::Up});
    else if (axes.y > centre + zone) calls.push_back({JoystickHandler::Down});
    for (int i = 0; i < static_cast<int>(axes.buttons.size()); ++i) {
        if (axes.buttons[static_cast<std::size_t>(i)] & 0x80) calls.push_back({JoystickHandler::Press, i});
    }
    return calls;
}

} // namespace lumox::media
