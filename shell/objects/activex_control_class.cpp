#include "shell/objects/activex_control_class.h"

#include "engine/binding/class_binding.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "framework/activex/activex_control.h"
#include "hostlib/com/activex_object_class.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/initial_properties.h"
#include "shell/objects/initial_property_bag.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/window_class.h"
#include "shell/objects/window_entry.h"

#include <map>

#include <array>
#include <memory>
#include <new>
#include <optional>

namespace lumox::objects {
namespace {

constexpr UINT kControlId = 0xFFFF;
constexpr RECT kDefaultRect{0, 0, 50, 50};

// A control placed by createControl, with the script values made for it.
struct PlacedControl {
    std::unique_ptr<framework::ActiveXControl> control;
    Value activex;
    Value window;
};

// Frees the control and destroys its window (the control may leave it behind).
void Free(framework::ActiveXControl& control) {
    HWND window = control.handle();
    control.destroyControl();
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

// Controls whose removal waits until a message of their own window has returned, by timer.
std::map<UINT_PTR, std::unique_ptr<framework::ActiveXControl>>& PendingRemovals() {
    static std::map<UINT_PTR, std::unique_ptr<framework::ActiveXControl>> pending;
    return pending;
}

void CALLBACK FinishRemoval(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    auto node = PendingRemovals().extract(timer);
    if (!node.empty() && node.mapped()) Free(*node.mapped());
}

void Remove(PlacedControl& placed) {
    placed.activex = Value::Undefined();
    placed.window = Value::Undefined();
    if (!placed.control) return;
    // Called from a handler of the control's own window: the window and the control stay until
    // that message has returned.
    HWND window = placed.control->handle();
    const WindowEntry* entry = window != nullptr ? FindWindowEntry(window) : nullptr;
    if (entry != nullptr && entry->running > 0) {
        if (const UINT_PTR timer = SetTimer(nullptr, 0, 0, FinishRemoval)) {
            ShowWindow(window, SW_HIDE);
            PendingRemovals()[timer] = std::move(placed.control);
            return;
        }
    }
    Free(*placed.control);
    placed.control.reset();
}

void Activex(PropertyCall& c) { c.cell = c.self<PlacedControl>().activex; }
void WindowMember(PropertyCall& c) { c.cell = c.self<PlacedControl>().window; }
void DestroyMember(MethodCall& c) { Remove(c.self<PlacedControl>()); }

void Destroy(NativeClass*, void* instance) {
    auto* placed = static_cast<PlacedControl*>(instance);
    if (placed == nullptr) return;
    Remove(*placed);
    delete placed;
}

void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto* placed = static_cast<const PlacedControl*>(instance);
    MarkValue(engine, placed->activex);
    MarkValue(engine, placed->window);
}

constexpr std::array kMembers{
    Getter("activex", Activex),
    Getter("window", WindowMember),
    Method("destroy", DestroyMember),
};

// The class has no global of its own: it is bound under an internal name, so that instances can
// be made, and scripts reach them only through createControl.
constexpr ClassDefinition kActiveXControl{
    .name = "$_KAVREL_ACTIVEX_CONTROL_CLASS_",
    .text = "[object ActiveXControl]",
    .members = kMembers,
    .use = ClassObjectUse::None,
    .destroy = Destroy,
    .mark = Mark,
};

std::optional<std::int64_t> IntegerAt(Value* args, std::int64_t i) { return IntegerArgument(args, i); }

std::optional<CLSID> ClassOfKind(const std::wstring& kind) {
    CLSID id{};
    if (SUCCEEDED(CLSIDFromProgID(kind.c_str(), &id))) return id;
    if (SUCCEEDED(CLSIDFromString(kind.c_str(), &id))) return id;
    return std::nullopt;
}

HWND ParentOf(Value* args) {
    if (auto given = IntegerAt(args, 8)) {
        HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(*given));
        if (*given != 0 && IsWindow(window)) return window;
    }
    mainframe::CMainFrame* frame = CurrentFrame();
    return frame != nullptr && frame->control.exists() ? frame->control.handle() : nullptr;
}

// createControl(kind, [left, top, right, bottom], [initial properties], [text], [parent handle])
void CreateControl(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Null();
    const auto kind = WideArgument(args, 1);
    if (!kind) return;
    const std::wstring kindText(kind->begin(), kind->end());
    const auto classId = ClassOfKind(kindText);
    if (!classId) return;
    HWND parent = ParentOf(args);
    if (parent == nullptr) return;

    framework::ActiveXControl::Spec spec;
    spec.classId = *classId;
    spec.parent = parent;
    spec.rect = kDefaultRect;
    // Arguments 2 to 5 replace the default rectangle only when all four are integers.
    if (auto l = IntegerAt(args, 2), t = IntegerAt(args, 3), r = IntegerAt(args, 4), b = IntegerAt(args, 5);
        l && t && r && b) {
        spec.rect = RECT{static_cast<LONG>(*l), static_cast<LONG>(*t), static_cast<LONG>(*r), static_cast<LONG>(*b)};
    }
    spec.id = kControlId;
    spec.visible = true;
    framework::ComPtr<IPropertyBag> bag;
    if (auto initial = WideArgument(args, 6)) {
        bag = NewInitialPropertyBag(InitialProperties::Parse(*initial));
        spec.propertyBag = bag.get();
    }

    auto placed = std::make_unique<PlacedControl>();
    placed->control = std::make_unique<framework::ActiveXControl>();
    if (FAILED(placed->control->createControl(spec))) {
        Remove(*placed);
        return;
    }
    IDispatch* dispatch = placed->control->dispatch();
    if (dispatch == nullptr) {
        Remove(*placed);
        return;
    }
    placed->activex = WrapDispatch(engine, dispatch);
    placed->window = WindowValue(engine, placed->control->handle());
    result = WrapNew(engine, kActiveXControl, placed.release());
    if (result.tag != TAG_NATIVE) result = Value::Null();
}

} // namespace

void RegisterCreateControl(Engine& engine) {
    BindClass(engine, kActiveXControl);
    BindGlobalFunction(engine, "createControl", CreateControl);
}

} // namespace lumox::objects
