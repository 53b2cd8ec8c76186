// The Struct class: construction from a type text under the current packing, member properties,
// `align`, `structSize`, `fromPointer`, and the conversions between Struct objects and the plain
// images that native copies are made from. Nothing here raises a script error: bad arguments and
// invalid type texts give null, invalid assignments are ignored.
#include "engine/interop/struct/struct_class.h"

#include "engine/interop/struct/struct_object.h"
#include "engine/interop/struct/struct_packing.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/platform/code_page.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace lumox {
namespace interop {

void RegisterStructArrayClass(Engine& engine); // struct_array_class.cpp

namespace {


// The packing is read at this moment, so a later change of `align` affects only layouts computed
// afterwards. Both callbacks refer to the engine and must not outlive it.
LayoutOptions OptionsFor(Engine& engine) {
    LayoutOptions options;
    options.packing = structPacking();
    // A type name inside a type text is resolved as a global variable holding another type text; a
    // global of any other type counts as not found.
    options.lookup = [&engine](std::u16string_view name) -> std::optional<std::u16string> {
        const Value& global = engine.globals.cells[Intern(engine, WideToAnsi(name))];
        if (global.tag != TAG_STRING) return std::nullopt;
        return StringToWide(global);
    };
    // Gives member names the same symbol ids that scripts use, so Property can find a member by id
    // without comparing text.
    options.intern = [&engine](std::u16string_view name) { return Intern(engine, WideToAnsi(name)); };
    return options;
}

// Computes the layout anew on each call, as the packing and the globals named in the text may have
// changed. Null when the value is no string or its text is invalid.
std::shared_ptr<const StructLayout> LayoutOfText(Engine& engine, const Value& text) {
    if (text.tag != TAG_STRING) return nullptr;
    return computeLayout(StringToWide(text), OptionsFor(engine)).layout;
}

// The new view covers its whole buffer, so both bases are 0. Bytes start at zero and pointer cells
// as undefined. The layout must not be null, and is moved only after its sizes have been used.
Value NewZeroed(Engine& engine, NativeClass* cls, std::shared_ptr<const StructLayout> layout) {
    auto buffer = std::make_shared<StructBuffer>();
    buffer->bytes.assign(layout->size, 0);
    buffer->cells.assign(layout->slotCount, Value::Undefined());
    Value result;
    WrapInstance(engine, result, cls, new StructView{std::move(buffer), std::move(layout), 0, 0});
    return result;
}

// args[0] holds the argument count and the arguments start at args[1]. With two arguments,
// Arg(args, 2) is the second and Arg(args, 3) is null.
const Value* Arg(const Value* args, std::int64_t i) { return i <= args[0].as.integer ? &args[i] : nullptr; }

// fromPointer(typeText, address): the structure's bytes copied from the address.
Value FromPointer(Engine& engine, NativeClass* cls, const Value* args) {
    const Value* text = Arg(args, 1);
    const Value* address = Arg(args, 2);
    // An address has to be a non-zero integer; a double is refused, not rounded.
    if (text == nullptr || address == nullptr || address->tag != TAG_INTEGER || address->as.integer == 0) {
        return Value::Null();
    }
    auto layout = LayoutOfText(engine, *text);
    if (layout == nullptr) return Value::Null();
    Value result = NewZeroed(engine, cls, layout);
    auto* view = static_cast<StructView*>(result.as.native->instance);
    const auto* source = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address->as.integer));
    // The caller must give an address with at least layout->size readable bytes. Only bytes are
    // copied: pointer members keep undefined cells, although their address bytes are now in the
    // buffer.
    if (layout->size != 0) std::memcpy(view->buffer->bytes.data(), source, layout->size);
    return result;
}

void FromPointerMember(MethodCall& c) { c.result = FromPointer(c.engine, c.cls, c.args); }

void Align(PropertyCall& c) { c.cell = Value::Integer(structPacking()); }
void SetAlign(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) setStructPacking(c.cell.as.integer);
}
void StructSize(PropertyCall& c) { c.cell = Value::Integer(c.self<const StructView>().layout->size); }

// The members of the structure's own type, by name.
int MemberProperty(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    const auto* view = static_cast<const StructView*>(instance);
    if (view == nullptr) return 0;
    const MemberLayout* member = view->layout->memberBySymbol(id);
    if (member == nullptr) return 0;
    if (mode == PROPERTY_GET) {
        cell = member->isArray() ? WrapArrayView(engine, ArrayView{*view, member})
                                 : ReadMemberElement(engine, *view, *member, 0);
    } else if (!member->isArray()) {
        WriteMemberElement(engine, *view, *member, 0, cell);
    }
    return 1;
}

// A missing argument, a value that is no string and an invalid type text all end in the same null.
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const Value* text = Arg(args, 1);
    auto layout = text != nullptr ? LayoutOfText(engine, *text) : nullptr;
    result = layout != nullptr ? NewZeroed(engine, cls, std::move(layout)) : Value::Null();
}

void Destroy(NativeClass*, void* instance) { delete static_cast<StructView*>(instance); }

// A view of a nested structure marks only its own part of the shared cells: slotBase 4 with
// slotCount 3 marks cells 4, 5 and 6. The bound by the buffer's size keeps the loop inside the
// vector.
void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto* view = static_cast<const StructView*>(instance);
    if (view == nullptr) return;
    const std::size_t end = std::min(view->buffer->cells.size(), view->slotBase + view->layout->slotCount);
    for (std::size_t i = view->slotBase; i < end; ++i) MarkValue(engine, view->buffer->cells[i]);
}

constexpr std::array kMembers{
    Method("fromPointer", FromPointerMember, Receiver::Both),
    Property("align", Align, SetAlign, Receiver::Both),
    Getter("structSize", StructSize),
};

// Nothing here raises a script error: bad arguments and invalid type texts give null.
constexpr ClassDefinition kStruct{
    .name = "Struct",
    .text = "[object Struct]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
    .dynamicProperty = MemberProperty,
};

const StructView* ViewOf(const Value& value) { return InstanceOf<const StructView>(value, kStruct); }

// ---- images
PointerCell CellOfValue(Engine& engine, const Value& value, std::size_t depth);

// Cuts the view's part out of a buffer that may belong to a larger structure. With byteBase 8 and
// size 12 it copies bytes 8 to 19, and the image's own offsets and slots then start from 0 again.
StructImage ImageOfView(Engine& engine, const StructView& view, std::size_t depth) {
    StructImage image;
    image.layout = view.layout;
    const auto first = view.buffer->bytes.begin() + std::ptrdiff_t(view.byteBase);
    image.bytes.assign(first, first + std::ptrdiff_t(view.layout->size));
    image.cells.reserve(view.layout->slotCount);
    // Needs slotBase + slotCount cells in the buffer; unlike Mark, this loop does not clamp.
    for (std::uint32_t i = 0; i < view.layout->slotCount; ++i) {
        image.cells.push_back(CellOfValue(engine, view.buffer->cells[view.slotBase + i], depth));
    }
    return image;
}

PointerCell CellOfValue(Engine& engine, const Value& value, std::size_t depth) {
    switch (value.tag) {
    case TAG_NULL: return NullValue{};
    case TAG_BOOLEAN: return value.as.boolean != 0;
    case TAG_INTEGER: return value.as.integer;
    case TAG_DOUBLE: return value.as.real;
    case TAG_NAN: return std::numeric_limits<double>::quiet_NaN();
    case TAG_STRING: return StringToWide(value);
    case TAG_NATIVE:
        if (const auto* bytes = BytesOfValue(value)) return StreamBytes{*bytes};
        if (const StructView* view = ViewOf(value); view != nullptr && depth < kMaxPointerDepth) {
            return std::make_shared<const StructImage>(ImageOfView(engine, *view, depth + 1));
        }
        return std::monostate{};
    default: return std::monostate{};
    }
}

Value ValueOfCell(Engine& engine, const PointerCell& cell) {
    if (std::holds_alternative<NullValue>(cell)) return Value::Null();
    if (const auto* flag = std::get_if<bool>(&cell)) return Value::Boolean(*flag);
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return Value::Integer(*integer);
    if (const auto* real = std::get_if<double>(&cell)) return Value::Number(*real);
    if (const auto* text = std::get_if<std::u16string>(&cell)) return StringFromWide(engine, *text);
    if (const auto* stream = std::get_if<StreamBytes>(&cell)) return NewBytesValue(engine, stream->bytes);
    if (const auto* nested = std::get_if<StructImagePtr>(&cell)) {
        return *nested != nullptr ? NewStructValue(engine, **nested) : Value::Null();
    }
    return Value::Undefined();
}

} // namespace

Value WrapStructView(Engine& engine, StructView view) {
    if (BoundClass(engine, kStruct) == nullptr) return Value::Null();
    return WrapNew(engine, kStruct, new StructView(std::move(view)));
}

// The named global must hold a type text. The layout uses the packing in force now, which may
// differ from the one under which an existing object was created.
std::shared_ptr<const StructLayout> LayoutOfNamedStruct(Engine& engine, std::u16string_view name) {
    return LayoutOfText(engine, engine.globals.cells[Intern(engine, WideToAnsi(name))]);
}

bool IsStructValue(const Value& value) { return ViewOf(value) != nullptr && value.as.native->instance != nullptr; }

// The image is a separate copy: later writes to the object do not reach it, nor the other way
// round. Nested structures start counting from depth 0.
std::optional<StructImage> StructImageOf(Engine& engine, const Value& value) {
    const StructView* view = ViewOf(value);
    if (view == nullptr) return std::nullopt;
    return ImageOfView(engine, *view, 0);
}

Value NewStructValue(Engine& engine, const StructImage& image) {
    NativeClass* cls = BoundClass(engine, kStruct);
    if (cls == nullptr || image.layout == nullptr) return Value::Null();
    Value result = NewZeroed(engine, cls, image.layout);
    auto* view = static_cast<StructView*>(result.as.native->instance);
    if (image.bytes.size() == view->buffer->bytes.size()) view->buffer->bytes = image.bytes;
    // The cells' values are made while the new object is only in `result`: keep it reachable.
    engine.lastResult = result;
    for (std::size_t i = 0; i < image.cells.size() && i < view->buffer->cells.size(); ++i) {
        view->buffer->cells[i] = ValueOfCell(engine, image.cells[i]);
    }
    return result;
}

ScriptValueKind KindOfValue(const Value& value) {
    switch (value.tag) {
    case TAG_UNDEFINED: return ScriptValueKind::Undefined;
    case TAG_NULL: return ScriptValueKind::Null;
    case TAG_BOOLEAN: return ScriptValueKind::Boolean;
    case TAG_INTEGER: return ScriptValueKind::Integer;
    case TAG_DOUBLE:
    case TAG_NAN: return ScriptValueKind::Double;
    case TAG_STRING: return ScriptValueKind::String;
    case TAG_NATIVE:
        if (IsByteObject(value)) return ScriptValueKind::StringStream;
        if (IsStructValue(value)) return ScriptValueKind::Struct;
        return ScriptValueKind::Other;
    default: return ScriptValueKind::Other;
    }
}

// Built once on first use and shared by all engines, which works because neither conversion needs
// an Engine.
const TextCodec& EngineTextCodec() {
    static const TextCodec codec{[](std::u16string_view text) { return WideToAnsi(text); },
                                 [](std::string_view text) { return AnsiToWide(text); }};
    return codec;
}

} // namespace interop

void RegisterStructClasses(Engine& engine) {
    BindClass(engine, interop::kStruct);
    interop::RegisterStructArrayClass(engine);
}

} // namespace lumox
