#include "hostlib/com/activex_object_class.h"

#include "engine/binding/class_binding.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/heap/heap.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/pins/pin.h"
#include "engine/platform/code_page.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/com_class_state.h"
#include "hostlib/com/com_error_report.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/event_sink.h"
#include "hostlib/com/late_bound_call.h"
#include "hostlib/com/object_creation.h"
#include "hostlib/com/property_notify_sink.h"
#include "hostlib/com/server_registration.h"
#include "hostlib/com/typed_invocation.h"
#include "hostlib/player/player_host.h"

#include <objbase.h>

#include <array>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

// The wrapped object, its own script value (the handlers' `this`), its events and, while they
// are on, its property notifications. Going away, it detaches both sinks before unadvising them,
// releases them, and releases the object last.
struct ActiveXInstance {
    ComPtr<IDispatch> object;
    Engine* engine = nullptr;
    Value self;
    ActiveXEventSink events;
    ComPtr<PropertyNotifySink> notifySink;
    ComPtr<IConnectionPoint> notifyPoint;
    DWORD notifyCookie = 0;
    Value onChanged;      // OnPropertyChanged
    Value onWillChange;   // OnPropertyWillChange

    explicit ActiveXInstance(ComPtr<IDispatch> wrapped) : object(std::move(wrapped)) {}
    ~ActiveXInstance() {
        stopNotifications();
        events.disconnect();
    }

    void stopNotifications() {
        if (!notifySink) return;
        notifySink->detach();
        notifyPoint->Unadvise(notifyCookie);
        notifyPoint.reset();
        notifySink.reset();
    }
};

bool RefusesEdit(const Value& result) {
    return (result.tag == TAG_BOOLEAN && !result.as.boolean) || (result.tag == TAG_INTEGER && result.as.integer == 0);
}

// OnChanged and OnRequestEdit: the handler is called with the DISPID; a refusal from
// OnPropertyWillChange answers S_FALSE. Nothing of the instance is touched after the call.
HRESULT Notify(ActiveXInstance& instance, PropertyNotifySink::Notice notice, DISPID id) {
    const bool request = notice == PropertyNotifySink::Notice::RequestEdit;
    const Value handler = request ? instance.onWillChange : instance.onChanged;
    if (handler.tag != TAG_FUNCTION || instance.engine == nullptr || instance.engine->heap.finalizing) return S_OK;
    Engine& engine = *instance.engine;
    const Value self = instance.self;
    const Value cells[2] = {Value::Integer(2), Value::Integer(id)};
    bool refused = false;
    RunPlayerEvent(engine, [&] {
        const int ran = CallValue(engine, &self, handler, 2, cells);
        refused = ran == 1 && RefusesEdit(engine.lastResult);
        return ran;
    });
    return request && refused ? S_FALSE : S_OK;
}

// Advises a property-notify sink on the object's connection point for IPropertyNotifySink.
HRESULT StartNotifications(ActiveXInstance& instance) {
    if (instance.notifySink) return S_OK;
    const auto container = instance.object.as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return E_NOINTERFACE;
    ComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(IID_IPropertyNotifySink, point.put());
    if (FAILED(hr)) return hr;
    ActiveXInstance* owner = &instance;  // the sink is detached before the instance goes
    ComPtr<PropertyNotifySink> sink = PropertyNotifySink::create(
        [owner](PropertyNotifySink::Notice notice, DISPID id) { return Notify(*owner, notice, id); });
    if (!sink) return E_OUTOFMEMORY;
    DWORD cookie = 0;
    hr = point->Advise(sink.get(), &cookie);
    if (FAILED(hr)) {
        sink->detach();
        return hr;
    }
    instance.notifySink = std::move(sink);
    instance.notifyPoint = std::move(point);
    instance.notifyCookie = cookie;
    return S_OK;
}

std::u16string Wide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// COM helpers report memory exhaustion with std::bad_alloc; scripts see the engine's own error.
template <class Body>
void OutOfMemoryIsAScriptError(Engine& engine, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

// The arguments from position `first` (1-based) on.
std::span<const Value> ArgumentsFrom(const MethodCall& c, std::int64_t first) {
    const std::int64_t count = c.count() - first + 1;
    if (count <= 0) return {};
    return std::span<const Value>(c.args + first, static_cast<std::size_t>(count));
}

// A call's answer: its value, or undefined and the reported failure.
void Deliver(Engine& engine, const NativeClass* cls, const CallOutcome& outcome, Value& result) {
    if (outcome.ok) {
        result = outcome.result;
        return;
    }
    result = Value::Undefined();
    ReportComError(engine, cls, outcome.error);
}

// The member's entry in the object's cached type information; none sends the name late-bound.
std::optional<TypedMember> Typed(const NativeClass* cls, IDispatch* object, std::u16string_view name) {
    ComClassState* state = ComStateOf(cls);
    return state != nullptr ? FindTypedMember(state->typeInfos, object, name) : std::nullopt;
}

void Register(MethodCall& c) {
    const auto path = c.ansi(1);
    c.result = Value::Boolean(path && CallServerEntry(*path, ServerEntry::Register));
}

void Unregister(MethodCall& c) {
    const auto path = c.ansi(1);
    c.result = Value::Boolean(path && CallServerEntry(*path, ServerEntry::Unregister));
}

// addObjectInfo(dll, name, clsid, libid)
void AddObjectInfo(MethodCall& c) {
    ComClassState* state = ComStateOf(c.cls);
    const auto dll = c.ansi(1);
    const auto name = c.wide(2);
    const auto clsid = c.wide(3);
    const auto libid = c.wide(4);
    OutOfMemoryIsAScriptError(c.engine, [&] {
        c.result = Value::Boolean(state != nullptr && dll && name && clsid && libid &&
                                  state->registrationFree.add(*dll, std::wstring(name->begin(), name->end()),
                                                              std::wstring(clsid->begin(), clsid->end()),
                                                              std::wstring(libid->begin(), libid->end())));
    });
}

void GetTypeInfoCount(MethodCall& c) {
    OutOfMemoryIsAScriptError(c.engine, [&] {
        UINT count = 0;
        const HRESULT hr = c.self<ActiveXInstance>().object->GetTypeInfoCount(&count);
        if (SUCCEEDED(hr)) c.result = Value::Integer(count);
        else ReportComError(c.engine, c.cls, Wide(HresultText(hr)));
    });
}

// setProperty(name, index arguments..., value)
void SetPropertyMember(MethodCall& c) {
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const auto name = c.wide(1);
        if (!name) {
            ReportComError(c.engine, c.cls, u"setProperty needs the property's name");
            return;
        }
        const ComPtr<IDispatch> object = c.self<ActiveXInstance>().object;
        Value ignored;  // a store answers undefined
        const auto typed = Typed(c.cls, object.get(), *name);
        Deliver(c.engine, c.cls,
                typed ? CallTyped(c.engine, object.get(), *typed, CallKind::Put, ArgumentsFrom(c, 2))
                      : CallMember(c.engine, object.get(), *name, CallKind::Put, ArgumentsFrom(c, 2)),
                ignored);
    });
}

void GetPropertyNotify(PropertyCall& c) {
    c.cell = Value::Boolean(static_cast<bool>(c.self<ActiveXInstance>().notifySink));
}

// True advises the sink (a failure is reported like a failed call), false unadvises it.
void SetPropertyNotify(PropertyCall& c) {
    ActiveXInstance& instance = c.self<ActiveXInstance>();
    if (!ToBoolean(c.cell)) {
        instance.stopNotifications();
        return;
    }
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const HRESULT hr = StartNotifications(instance);
        if (FAILED(hr)) ReportComError(c.engine, c.cls, Wide(HresultText(hr)));
    });
}

// A function becomes the handler; any other value clears it.
Value HandlerOrUndefined(const Value& value) { return value.tag == TAG_FUNCTION ? value : Value::Undefined(); }

void GetOnPropertyChanged(PropertyCall& c) { c.cell = c.self<ActiveXInstance>().onChanged; }
void SetOnPropertyChanged(PropertyCall& c) { c.self<ActiveXInstance>().onChanged = HandlerOrUndefined(c.cell); }
void GetOnPropertyWillChange(PropertyCall& c) { c.cell = c.self<ActiveXInstance>().onWillChange; }
void SetOnPropertyWillChange(PropertyCall& c) {
    c.self<ActiveXInstance>().onWillChange = HandlerOrUndefined(c.cell);
}

void GetOnError(PropertyCall& c) {
    const ComClassState* state = ComStateOf(c.cls);
    c.cell = state != nullptr && state->onError != nullptr ? state->onError->value : Value::Undefined();
}

// A function becomes the handler; any other value clears it.
void SetOnError(PropertyCall& c) {
    ComClassState* state = ComStateOf(c.cls);
    if (state == nullptr) return;
    if (state->onError != nullptr) UnpinValue(c.engine, std::exchange(state->onError, nullptr));
    if (c.cell.tag == TAG_FUNCTION) state->onError = PinValue(c.engine, c.cell);
}

// Every name the table does not list is the object's: obj.Name(args...).
int ForwardedMethod(MethodCall& c, SymbolId method) {
    if (c.instance == nullptr) return 0;
    bool declined = false;
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const ComPtr<IDispatch> object = c.self<ActiveXInstance>().object;
        const std::u16string name = AnsiToWide(SymbolName(c.engine, method));
        if (const auto typed = Typed(c.cls, object.get(), name)) {
            Deliver(c.engine, c.cls, CallTyped(c.engine, object.get(), *typed, CallKind::Method, ArgumentsFrom(c, 1)),
                    c.result);
            return;
        }
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = MemberId(object.get(), name, id);
        if (FAILED(hr)) {
            // The conversions ask every object for valueOf; one without it converts as an object.
            if (method == c.engine.idValueOf) {
                declined = true;
                return;
            }
            ReportComError(c.engine, c.cls, Wide(HresultText(hr)));
            return;
        }
        Deliver(c.engine, c.cls, CallMemberId(c.engine, object.get(), id, CallKind::Method, ArgumentsFrom(c, 1)),
                c.result);
    });
    return declined ? 0 : 1;
}

// obj.Name reads the property, obj.Name = v stores it; a function stored under the name of an
// event becomes its handler.
int ForwardedProperty(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell) {
    if (instance == nullptr || id == engine.idProto) return 0;
    OutOfMemoryIsAScriptError(engine, [&] {
        auto& wrapped = *static_cast<ActiveXInstance*>(instance);
        const ComPtr<IDispatch> object = wrapped.object;
        const std::u16string name = AnsiToWide(SymbolName(engine, id));
        if (mode != PROPERTY_GET && cell.tag == TAG_FUNCTION && wrapped.events.setHandler(name, cell)) return;
        const auto typed = Typed(cls, object.get(), name);
        const auto call = [&](CallKind kind, std::span<const Value> arguments) {
            return typed ? CallTyped(engine, object.get(), *typed, kind, arguments)
                         : CallMember(engine, object.get(), name, kind, arguments);
        };
        if (mode == PROPERTY_GET) {
            Deliver(engine, cls, call(CallKind::Get, {}), cell);
        } else {
            const Value stored = cell;
            Value ignored;
            Deliver(engine, cls, call(CallKind::Put, std::span(&stored, 1)), ignored);
        }
    });
    return 1;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result);
void Destroy(NativeClass*, void* instance) { delete static_cast<ActiveXInstance*>(instance); }

void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto& wrapped = *static_cast<const ActiveXInstance*>(instance);
    MarkValue(engine, wrapped.self);
    MarkValue(engine, wrapped.onChanged);
    MarkValue(engine, wrapped.onWillChange);
    wrapped.events.mark(engine);
}

void ReleaseState(void* state) {
    auto* com = static_cast<ComClassState*>(state);
    // Every instance has been released by now: the class record is finalized after them.
    const bool uninitialize = com->uninitialize;
    delete com;  // frees the registration-free DLLs while COM is still up
    if (uninitialize) CoUninitialize();
}

constexpr std::array kMembers{
    Method("register", Register, Receiver::Both),
    Method("unregister", Unregister, Receiver::Both),
    Method("addObjectInfo", AddObjectInfo, Receiver::Both),
    Method("GetTypeInfoCount", GetTypeInfoCount),
    Method("setProperty", SetPropertyMember),
    Property("onError", GetOnError, SetOnError, Receiver::Both),
    Property("EnablePropertyNotify", GetPropertyNotify, SetPropertyNotify),
    Property("OnPropertyChanged", GetOnPropertyChanged, SetOnPropertyChanged),
    Property("OnPropertyWillChange", GetOnPropertyWillChange, SetOnPropertyWillChange),
};

constexpr ClassDefinition kActiveXObject{
    .name = "ActiveXObject",
    .text = "[object ActiveXObject]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
    .dynamicProperty = ForwardedProperty,
    .dynamicMethod = ForwardedMethod,
    .releaseState = ReleaseState,
};

// The new object's events are advised once it has its script value.
Value Wrap(Engine& engine, ComPtr<IDispatch> object) {
    auto* instance = new (std::nothrow) ActiveXInstance(std::move(object));
    if (instance == nullptr) RaiseError(engine, "Out of memory");
    const Value wrapped = WrapNew(engine, kActiveXObject, instance);
    if (wrapped.tag != TAG_NATIVE) return wrapped;
    instance->engine = &engine;
    instance->self = wrapped;
    if (ComClassState* state = ComStateOf(engine)) {
        instance->events.connect(engine, state->typeInfos, instance->object.get(), wrapped);
    }
    return wrapped;
}

// new ActiveXObject(name) and ActiveXObject(name): a string names the object, an integer is an
// interface pointer; anything else, and every failure, gives null.
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const Value* argument = ArgumentAt(args, 1);
    if (argument == nullptr) return;
    OutOfMemoryIsAScriptError(engine, [&] {
        if (argument->tag == TAG_STRING) {
            const std::u16string name = StringToWide(*argument);
            const ComClassState* state = ComStateOf(cls);
            Creation creation = CreateObjectByName(std::wstring(name.begin(), name.end()),
                                                   state != nullptr ? &state->registrationFree : nullptr);
            if (!creation.object) {
                ReportComError(engine, cls, Wide(HresultText(creation.hr)));
                return;
            }
            result = Wrap(engine, std::move(creation.object));
        } else if (argument->tag == TAG_INTEGER) {
            if (ComPtr<IDispatch> object = DispatchFromPointer(argument->as.integer)) {
                result = Wrap(engine, std::move(object));
            }
        }
    });
}

} // namespace

void RegisterActiveXObjectClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kActiveXObject);
    auto* state = new (std::nothrow) ComClassState;
    if (state == nullptr) RaiseError(engine, "Out of memory");
    // S_FALSE (COM already started on this thread) is undone too: each success counts once.
    state->uninitialize = SUCCEEDED(CoInitialize(nullptr));
    SetClassState(cls, state);
}

Value WrapDispatch(Engine& engine, IDispatch* object) {
    if (object == nullptr) return Value::Undefined();
    return Wrap(engine, ComPtr<IDispatch>(object));
}

ComClassState* ComStateOf(const NativeClass* cls) {
    return DefinitionOf(cls) == &kActiveXObject ? static_cast<ComClassState*>(ClassState(cls)) : nullptr;
}

ComClassState* ComStateOf(Engine& engine) {
    NativeClass* cls = BoundClass(engine, kActiveXObject);
    return cls != nullptr ? ComStateOf(cls) : nullptr;
}

NativeClass* ActiveXObjectClass(Engine& engine) { return BoundClass(engine, kActiveXObject); }

IDispatch* DispatchOf(const Value& value) {
    const auto* instance = InstanceOf<ActiveXInstance>(value, kActiveXObject);
    return instance != nullptr ? instance->object.get() : nullptr;
}

} // namespace lumox
