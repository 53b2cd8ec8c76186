#include "hostlib/media/joystick_device.h"

#include <cstring>

namespace lumox::media {
namespace {

// Acquire answers DIERR_INPUTLOST while another program holds the device; tried a few times,
// never for ever.
constexpr int kAcquireAttempts = 5;

IDirectInputA* MakeDirectInput() {
    IDirectInputA* input = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDirectInputA,
                                reinterpret_cast<void**>(&input))) ||
        input == nullptr)
        return nullptr;
    if (FAILED(input->Initialize(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION))) {
        input->Release();
        return nullptr;
    }
    return input;
}

DIPROPHEADER DeviceHeader(DWORD size) {
    DIPROPHEADER header{};
    header.dwSize = size;
    header.dwHeaderSize = sizeof(DIPROPHEADER);
    header.dwObj = 0;
    header.dwHow = DIPH_DEVICE;
    return header;
}

bool SetWord(IDirectInputDevice2A* device, REFGUID property, DWORD value) {
    DIPROPDWORD word{};
    word.diph = DeviceHeader(sizeof word);
    word.dwData = value;
    return SUCCEEDED(device->SetProperty(property, &word.diph));
}

// Buffer, axis mode, range, dead zone and saturation: settings a device may not support, so
// they are asked for and the device keeps its own where it refuses.
void SetProperties(IDirectInputDevice2A* device) {
    SetWord(device, DIPROP_BUFFERSIZE, 16);
    SetWord(device, DIPROP_AXISMODE, DIPROPAXISMODE_ABS);
    DIPROPRANGE range{};
    range.diph = DeviceHeader(sizeof range);
    range.lMin = -10000;
    range.lMax = 10000;
    if (FAILED(device->SetProperty(DIPROP_RANGE, &range.diph)) && SUCCEEDED(device->GetProperty(DIPROP_RANGE, &range.diph)))
        device->SetProperty(DIPROP_RANGE, &range.diph);
    SetWord(device, DIPROP_DEADZONE, 2000);
    SetWord(device, DIPROP_SATURATION, 9500);
}

BOOL CALLBACK CollectJoystick(LPCDIDEVICEINSTANCEA device, LPVOID list) {
    JoystickEntry entry;
    char name[sizeof device->tszInstanceName + 1] = {};
    std::memcpy(name, device->tszInstanceName, sizeof device->tszInstanceName);
    entry.name = name;
    entry.guid = device->guidInstance;
    static_cast<std::vector<JoystickEntry>*>(list)->push_back(entry);
    return DIENUM_CONTINUE;
}

} // namespace

std::unique_ptr<JoystickDevice> JoystickDevice::acquire(const GUID& instance, HWND window) {
    if (window == nullptr) return nullptr;
    IDirectInputA* input = MakeDirectInput();
    if (input == nullptr) return nullptr;
    IDirectInputDeviceA* made = nullptr;
    IDirectInputDevice2A* device = nullptr;
    if (SUCCEEDED(input->CreateDevice(instance, &made, nullptr)) && made != nullptr) {
        if (FAILED(made->QueryInterface(IID_IDirectInputDevice2A, reinterpret_cast<void**>(&device)))) device = nullptr;
        made->Release();
    }
    input->Release();
    if (device == nullptr) return nullptr;
    // From here the object owns the device: a failure below releases it with the object.
    std::unique_ptr<JoystickDevice> joystick(new JoystickDevice(device));
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick))) return nullptr;
    SetProperties(device);
    if (FAILED(device->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_BACKGROUND))) return nullptr;
    if (!joystick->acquireAgain()) return nullptr;
    return joystick;
}

JoystickDevice::~JoystickDevice() {
    device_->Unacquire();
    device_->Release();
}

bool JoystickDevice::acquireAgain() {
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
        const HRESULT result = device_->Acquire();
        if (SUCCEEDED(result)) return true;
        if (result != DIERR_INPUTLOST) return false;
    }
    return false;
}

bool JoystickDevice::poll(DIJOYSTATE& state) {
    device_->Poll();
    const HRESULT result = device_->GetDeviceState(sizeof state, &state);
    if (result == DIERR_INPUTLOST) {
        acquireAgain();
        return false;
    }
    return SUCCEEDED(result);
}

void JoystickDevice::unacquire() { device_->Unacquire(); }

std::optional<DIPROPRANGE> JoystickDevice::range() const {
    DIPROPRANGE range{};
    range.diph = DeviceHeader(sizeof range);
    if (FAILED(device_->GetProperty(DIPROP_RANGE, &range.diph))) return std::nullopt;
    return range;
}

std::optional<DWORD> JoystickDevice::deadZone() const {
    DIPROPDWORD word{};
    word.diph = DeviceHeader(sizeof word);
    if (FAILED(device_->GetProperty(DIPROP_DEADZONE, &word.diph))) return std::nullopt;
    return word.dwData;
}

std::vector<std::string> JoystickDevice::buttonNames() const {
    std::vector<std::string> names;
    for (DWORD button = 0; button < 32; ++button) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof object;
        if (FAILED(device_->GetObjectInfo(&object, DIJOFS_BUTTON(button), DIPH_BYOFFSET))) break;
        object.tszName[sizeof object.tszName - 1] = 0;
        names.emplace_back(object.tszName);
    }
    return names;
}

std::vector<JoystickEntry> AttachedJoysticks() {
    std::vector<JoystickEntry> found;
    IDirectInputA* input = MakeDirectInput();
    if (input == nullptr) return found;
    input->EnumDevices(DIDEVTYPE_JOYSTICK, CollectJoystick, &found, DIEDFL_ATTACHEDONLY);
    input->Release();
    return found;
}

} // namespace lumox::media
