// Joystick: acquired from creation until destruction; the stored state changes only on `read`.
// `read` may call up to 36 handlers, and one of them may delete the joystick or drop it and
// collect: the instance is busy while `read` runs, a destroy then only unacquires, no later
// handler of that read is called, and the instance is freed when `read` returns.
#include "hostlib/media/joystick_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/window/frame_window.h"
#include "hostlib/media/guid_text.h"
#include "hostlib/media/joystick_device.h"
#include "hostlib/media/joystick_read.h"
#include "hostlib/player/player_host.h"

#include <array>
#include <cstring>
#include <memory>

namespace lumox {
namespace {

using media::JoystickHandler;

struct Joystick {
    std::unique_ptr<media::JoystickDevice> device;
    DIJOYSTATE state{};
    std::array<Value, 5> handlers{};  // onLeft, onUp, onRight, onDown, onPress
    int busy = 0;
    bool destroyed = false;
};

Joystick& Self(PropertyCall& c) { return c.self<Joystick>(); }

GUID ToGuid(const media::GuidParts& parts) {
    GUID guid{};
    guid.Data1 = parts.data1;
    guid.Data2 = parts.data2;
    guid.Data3 = parts.data3;
    std::memcpy(guid.Data4, parts.data4.data(), sizeof guid.Data4);
    return guid;
}

// --- read ---

void CallHandler(Engine& engine, const Value& handler, const media::JoystickCall& call, bool& engineEnded) {
    if (handler.tag != TAG_FUNCTION) return;
    const Value copy = handler;
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        if (call.handler == JoystickHandler::Press) {
            const Value cells[2] = {Value::Integer(1), Value::Integer(call.button)};
            return CallValue(engine, nullptr, copy, 2, cells);
        }
        const Value cells[1] = {Value::Integer(0)};
        return CallValue(engine, nullptr, copy, 1, cells);
    });
    engineEnded = outcome == EventOutcome::EngineEnded;
}

void Read(MethodCall& c) {
    Joystick& joystick = c.self<Joystick>();
    if (!joystick.device || !joystick.device->poll(joystick.state)) return;
    media::JoystickAxes axes;
    axes.x = joystick.state.lX;
    axes.y = joystick.state.lY;
    std::memcpy(axes.buttons.data(), joystick.state.rgbButtons, axes.buttons.size());
    std::optional<media::JoystickRange> range;
    if (const auto device = joystick.device->range()) range = media::JoystickRange{device->lMin, device->lMax};
    std::optional<std::int32_t> zone;
    if (const auto device = joystick.device->deadZone()) zone = static_cast<std::int32_t>(*device);

    Engine& engine = c.engine;
    ++joystick.busy;
    bool engineEnded = false;
    for (const media::JoystickCall& call : media::JoystickCalls(axes, range, zone)) {
        if (joystick.destroyed || engineEnded) break;
        CallHandler(engine, joystick.handlers[static_cast<std::size_t>(call.handler)], call, engineEnded);
    }
    if (--joystick.busy == 0 && joystick.destroyed) delete &joystick;
}

void ButtonState(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto index = c.integer(1);
    if (index && *index >= 0 && *index < 32) {
        c.result = Value::Boolean((c.self<Joystick>().state.rgbButtons[*index] & 0x80) != 0);
    }
}

template <LONG DIJOYSTATE::*Axis>
void AxisValue(PropertyCall& c) { c.cell = Value::Integer(Self(c).state.*Axis); }

template <int Slider>
void SliderValue(PropertyCall& c) { c.cell = Value::Integer(Self(c).state.rglSlider[Slider]); }

template <int Pov>
void PovValue(PropertyCall& c) { c.cell = Value::Integer(static_cast<LONG>(Self(c).state.rgdwPOV[Pov])); }

void Buttons(PropertyCall& c) {
    ArrayRecord* names = NewArray(c.engine);
    c.cell = Value::Array(names);
    if (!Self(c).device) return;
    const std::vector<std::string> found = Self(c).device->buttonNames();
    for (std::size_t i = 0; i < found.size(); ++i) ArrayPut(c.engine, names, i, StringFromAnsi(c.engine, found[i]));
}

void Range(PropertyCall& c) {
    c.cell = Value::Null();
    const auto range = Self(c).device ? Self(c).device->range() : std::nullopt;
    if (!range) return;
    ScriptObject* object = NewObject(c.engine);
    c.cell = Value::Object(object);
    ObjectPut(c.engine, object, Intern(c.engine, "xMin"), Value::Integer(range->lMin));
    ObjectPut(c.engine, object, Intern(c.engine, "xMax"), Value::Integer(range->lMax));
}

void DeadZone(PropertyCall& c) {
    const auto zone = Self(c).device ? Self(c).device->deadZone() : std::nullopt;
    c.cell = zone ? Value::Integer(*zone) : Value::Undefined();
}

template <JoystickHandler H>
void GetHandler(PropertyCall& c) { c.cell = Self(c).handlers[static_cast<std::size_t>(H)]; }
template <JoystickHandler H>
void SetHandler(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION) Self(c).handlers[static_cast<std::size_t>(H)] = c.cell;
}

// --- the class ---

Joystick* Acquire(std::string_view guidText) {
    const std::optional<media::GuidParts> parts = media::ParseGuidText(guidText);
    PlayerHost* host = CurrentPlayerHost();
    if (!parts || host == nullptr) return nullptr;
    auto device = media::JoystickDevice::acquire(ToGuid(*parts), host->mainFrame().handle());
    if (!device) return nullptr;
    auto* joystick = new Joystick;
    joystick->device = std::move(device);
    return joystick;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const std::optional<std::string> guid = AnsiArgument(args, 1);
    if (!guid) return;
    if (Joystick* joystick = Acquire(*guid)) WrapInstance(engine, result, cls, joystick);
}

void Destroy(NativeClass*, void* instance) {
    auto* joystick = static_cast<Joystick*>(instance);
    if (joystick == nullptr) return;
    if (joystick->busy > 0) {
        // Inside its own read: let go of the device now, free the rest when read returns.
        if (joystick->device) joystick->device->unacquire();
        joystick->destroyed = true;
        return;
    }
    delete joystick;
}

void Mark(Engine& engine, NativeClass*, void* instance) {
    for (const Value& handler : static_cast<Joystick*>(instance)->handlers) MarkValue(engine, handler);
}

constexpr std::array kMembers{
    Method("read", Read),
    Method("buttonState", ButtonState),
    Getter("x", AxisValue<&DIJOYSTATE::lX>),
    Getter("y", AxisValue<&DIJOYSTATE::lY>),
    Getter("z", AxisValue<&DIJOYSTATE::lZ>),
    Getter("rx", AxisValue<&DIJOYSTATE::lRx>),
    Getter("ry", AxisValue<&DIJOYSTATE::lRy>),
    Getter("rz", AxisValue<&DIJOYSTATE::lRz>),
    Getter("uaxis", SliderValue<0>),
    Getter("vaxis", SliderValue<1>),
    Getter("pov0", PovValue<0>),
    Getter("pov1", PovValue<1>),
    Getter("pov2", PovValue<2>),
    Getter("pov3", PovValue<3>),
    Getter("buttons", Buttons),
    Getter("range", Range),
    Getter("deadzone", DeadZone),
    Property("onLeft", GetHandler<JoystickHandler::Left>, SetHandler<JoystickHandler::Left>),
    Property("onUp", GetHandler<JoystickHandler::Up>, SetHandler<JoystickHandler::Up>),
    Property("onRight", GetHandler<JoystickHandler::Right>, SetHandler<JoystickHandler::Right>),
    Property("onDown", GetHandler<JoystickHandler::Down>, SetHandler<JoystickHandler::Down>),
    Property("onPress", GetHandler<JoystickHandler::Press>, SetHandler<JoystickHandler::Press>),
};

constexpr ClassDefinition kJoystick{
    .name = "Joystick",
    .text = "[object Joystick]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
};

} // namespace

void RegisterJoystickClass(Engine& engine) { BindClass(engine, kJoystick); }

Value AcquireJoystickValue(Engine& engine, std::string_view guidText) {
    Joystick* joystick = Acquire(guidText);
    return joystick != nullptr ? WrapNew(engine, kJoystick, joystick) : Value::Null();
}

} // namespace lumox
