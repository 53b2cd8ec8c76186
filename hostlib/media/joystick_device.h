// One DirectInput joystick (win32): acquired exclusively in the background for a window, its
// state read on demand. Made only through acquire(); the device is unacquired and released when
// the object goes.
#pragma once

#define DIRECTINPUT_VERSION 0x0500
#include <windows.h>

#include <dinput.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumox::media {

class JoystickDevice {
public:
    // CoCreateInstance of DirectInput, the device by instance GUID, the joystick data format,
    // its properties and the exclusive background level for `window`, then Acquire; null on any
    // failure, with everything made released.
    static std::unique_ptr<JoystickDevice> acquire(const GUID& instance, HWND window);
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    // Poll and GetDeviceState into `state`; an input that was lost is acquired again and the
    // read fails.
    bool poll(DIJOYSTATE& state);
    void unacquire();

    std::optional<DIPROPRANGE> range() const;
    std::optional<DWORD> deadZone() const;
    // The names of buttons 0, 1, ... up to the first that does not exist.
    std::vector<std::string> buttonNames() const;

private:
    explicit JoystickDevice(IDirectInputDevice2A* device) : device_(device) {}
    bool acquireAgain();

    IDirectInputDevice2A* device_;
};

// The attached joysticks (DIEDFL_ATTACHEDONLY): their names and instance GUIDs, empty when
// DirectInput cannot be made.
struct JoystickEntry {
    std::string name;
    GUID guid;
};
std::vector<JoystickEntry> AttachedJoysticks();

} // namespace lumox::media
