// DragDrop: whether the movie is a drop target, and the eight handlers (drop_target.h).
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "shell/objects/desktop_classes.h"
#include "shell/objects/drop_target.h"
#include "shell/objects/shell_globals.h"

#include <array>

namespace lumox::objects {
namespace {

// Passed to each property below, so that they belong to the class object itself.
constexpr Receiver kClass = Receiver::ClassObject;

void GetEnable(PropertyCall& c) { c.cell = Value::Boolean(DropTargetEnabled()); }
void SetEnable(PropertyCall& c) {
    // The result of EnableDropTarget is not passed on: a script learns of a failed registration by
    // reading `enable` again, which then gives false.
    if (ToBoolean(c.cell)) EnableDropTarget();
    else DisableDropTarget();
}

// The index is a template argument, so each property gets its own plain function without captured
// state. A global that holds anything but a function reads as undefined.
template <int Index>
void GetHandler(PropertyCall& c) {
    const Value& handler = ShellGlobal(c.engine, kDragHandlerGlobals[Index]);
    c.cell = handler.tag == TAG_FUNCTION ? handler : Value::Undefined();
}
// A non-function clears the handler.
template <int Index>
void SetHandler(PropertyCall& c) {
    const Value handler = c.cell.tag == TAG_FUNCTION ? c.cell : Value::Undefined();
    ShellGlobal(c.engine, kDragHandlerGlobals[Index]) = handler;
}

// The index picks the global by number, so a row's place in the table is free: kOnDragEnterText is
// 0 and reaches kDragHandlerGlobals[0] wherever its row stands.
#define LUMOX_DRAG_HANDLER(name, index) Property(name, GetHandler<index>, SetHandler<index>, kClass)
constexpr std::array kMembers{
    Property("enable", GetEnable, SetEnable, kClass),
    LUMOX_DRAG_HANDLER("onDragEnter_Text", kOnDragEnterText),
    LUMOX_DRAG_HANDLER("onDragEnter_Files", kOnDragEnterFiles),
    LUMOX_DRAG_HANDLER("onDragLeave", kOnDragLeave),
    LUMOX_DRAG_HANDLER("onDragOver_Text", kOnDragOverText),
    LUMOX_DRAG_HANDLER("onDragOver_Files", kOnDragOverFiles),
    LUMOX_DRAG_HANDLER("onDropText", kOnDropText),
    LUMOX_DRAG_HANDLER("onDropFiles", kOnDropFiles),
    LUMOX_DRAG_HANDLER("onDragGetData", kOnDragGetData),
};
#undef LUMOX_DRAG_HANDLER

constexpr ClassDefinition kDragDrop{
    .name = "_DragDrop_",
    .text = "[object DragDrop]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterDragDropClass(Engine& engine) { BindClass(engine, kDragDrop); }

} // namespace lumox::objects
