// Dll: importing exported functions as global function objects, and the three readers of raw
// memory at an address (the only way scripts read an arbitrary address). Nothing here raises a
// script error: wrong arguments give false or undefined.
#include "engine/interop/dll/dll_classes.h"

#include "engine/interop/dll/dynamic_library.h"
#include "engine/interop/struct/struct_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/platform/code_page.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <limits>

namespace lumox::interop {

namespace {

// The argument block of one call stays below this.
constexpr std::uint64_t kMaxBlockSize = 1u << 20;

CallConvention conventionOf(std::string_view text) {
    if (equalsIgnoringCase(text, "cdecl")) return CallConvention::Cdecl;
    if (equalsIgnoringCase(text, "fastcall")) return CallConvention::Fastcall;
    return CallConvention::Stdcall; // stdcall, pascal and anything else
}

// A type given as text or as a DllParam; none when it is not found.
std::optional<TypeDescriptor> typeOf(Engine& engine, const Value& value) {
    // A DllParam is copied, so the function's descriptor does not depend on the script object
    // staying alive.
    if (const TypeDescriptor* param = DllParamDescriptor(value)) return *param;
    if (value.tag != TAG_STRING) return std::nullopt;
    const std::string text = StringToAnsi(value);
    // Built-in names come first, so a script structure with the same name cannot replace them.
    if (auto known = lookupTypeName(text)) return known;
    std::string name = text;
    TypeDescriptor type;
    type.kind = PARAM_STRUCT;
    // One trailing star is taken off: 'S8*' becomes a pointer to the structure S8.
    if (!name.empty() && name.back() == '*') {
        name.pop_back();
        type.pointer = 1;
    }
    type.structName = AnsiToWide(name);
    const auto layout = LayoutOfNamedStruct(engine, type.structName);
    // The structure must be defined before the function is registered, because its size is fixed
    // here. One without any bytes is refused.
    if (layout == nullptr || layout->size < 1) return std::nullopt;
    type.size = layout->size;
    return type;
}

// A structure's layout for the machine call, where its name is known.
std::shared_ptr<const StructLayout> layoutFor(Engine& engine, const TypeDescriptor& type) {
    if (type.kind != PARAM_STRUCT || type.byPointer() || type.structName.empty()) return nullptr;
    auto layout = LayoutOfNamedStruct(engine, type.structName);
    // A DllParam states its size and name separately, so they can disagree. DllParam(8, 0, 'S8')
    // gets the layout of S8, but with a size of 12 it gets none, since the layout would not
    // describe the bytes passed.
    return layout != nullptr && layout->size == type.size ? layout : nullptr;
}

// A structure must have a size; one passed or returned by value must fit a call.
bool usable(const TypeDescriptor& type) {
    if (type.kind != PARAM_STRUCT) return true;
    return type.size >= 1 && type.size <= (type.byPointer() ? kMaxStructSize : kMaxBlockSize);
}

// args[0] holds the count, followed by library, export, global name, convention, result type and
// then the parameter types; the first two are required. All types are checked before the library
// is opened, so those failures have nothing to release.
bool RegisterFunction(Engine& engine, const Value* args) {
    const std::int64_t count = args[0].as.integer;
    if (count < 2) return false;
    for (std::int64_t i = 1; i <= count; ++i) {
        const bool text = args[i].tag == TAG_STRING;
        // The first four arguments must be text; from the fifth on a DllParam is accepted too.
        if (!text && (i <= 4 || DllParamDescriptor(args[i]) == nullptr)) return false;
    }
    auto call = std::make_unique<CallDescriptor>();
    const std::string dll = StringToAnsi(args[1]);
    call->name = StringToAnsi(args[2]);
    const std::string globalName = count >= 3 ? StringToAnsi(args[3]) : call->name;
    call->convention = count >= 4 ? conventionOf(StringToAnsi(args[4])) : CallConvention::Stdcall;
    if (count >= 5) {
        // An unknown or unusable result type is not an error: the result keeps the descriptor's
        // default. A bad parameter type below does fail, because the argument block could not be
        // laid out.
        if (auto result = typeOf(engine, args[5]); result && usable(*result)) call->result = *result;
    }
    // A pointer to float or double comes back as an address, so only the plain types are marked as
    // floating-point results.
    call->floatResult = call->result.pointer == 0 && call->result.kind == PARAM_FLOAT;
    call->doubleResult = call->result.pointer == 0 && call->result.kind == PARAM_DOUBLE;
    call->resultLayout = layoutFor(engine, call->result);
    // The sum is kept in 64 bits and compared with the limit before it is narrowed, so it cannot
    // wrap to a small size.
    std::uint64_t blockSize = 0;
    for (std::int64_t i = 6; i <= count; ++i) {
        auto param = typeOf(engine, args[i]);
        if (!param || param->kind == PARAM_VOID || !usable(*param)) return false;
        blockSize += slotSize(*param);
        // The layouts run parallel to the parameters, with null where there is none. This line
        // must stay before the move, which empties the structure name that layoutFor reads.
        call->paramLayouts.push_back(layoutFor(engine, *param));
        call->params.push_back(std::move(*param));
    }
    if (blockSize > kMaxBlockSize) return false;
    call->blockSize = std::uint32_t(blockSize);

    LibraryHandle library = openLibrary(dll);
    if (library == nullptr) return false;
    void* function = findExport(library, call->name);
    if (function == nullptr) {
        closeLibrary(library);
        return false;
    }
    // The table entry is shared by the functions of one library. The export is looked up again
    // through the entry's own handle, so that the address belongs to the library this descriptor
    // keeps loaded.
    call->library = LibraryTable::instance().acquire(library, libraryKey(library, function));
    call->function = findExport(call->library->handle, call->name);
    BindImportedFunction(engine, globalName, std::move(call));
    return true;
}

// A global that holds anything but an imported function is left untouched. Clearing the cell drops
// its reference to the function object.
void UnregisterFunction(Engine& engine, const Value* args) {
    if (args[0].as.integer < 1 || args[1].tag != TAG_STRING) return;
    Value& global = engine.globals.cells[Intern(engine, StringToAnsi(args[1]))];
    if (IsImportedFunction(global)) global = Value::Undefined();
}

// Units are copied up to the first zero one, which is left out. A null address gives an empty
// string; otherwise the caller must pass the address of terminated text, as nothing bounds the
// read.
template <typename Unit>
std::basic_string<Unit> textAt(std::int64_t address) {
    const auto* p = reinterpret_cast<const Unit*>(static_cast<std::uintptr_t>(address));
    std::basic_string<Unit> text;
    if (p == nullptr) return text;
    while (p[text.size()] != 0) text.push_back(p[text.size()]);
    return text;
}

// The tag must be integer, with no conversion, so text such as '1' is never used as an address.
// Further arguments are ignored.
bool integerArgs(const Value* args, std::int64_t n) {
    if (args[0].as.integer < n) return false;
    for (std::int64_t i = 1; i <= n; ++i) {
        if (args[i].tag != TAG_INTEGER) return false;
    }
    return true;
}

void RegisterFunctionMember(MethodCall& c) { c.result = Value::Boolean(RegisterFunction(c.engine, c.args)); }
void UnregisterFunctionMember(MethodCall& c) { UnregisterFunction(c.engine, c.args); }

// A length of 0 or less gives an empty stream, a null address reads nothing, and a length beyond
// the largest structure is refused (undefined) rather than allocated.
void GetPointerValue(MethodCall& c) {
    if (!integerArgs(c.args, 2) || c.args[2].as.integer > std::int64_t(kMaxStructSize)) return;
    const auto* p = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(c.args[1].as.integer));
    const std::int64_t length = c.args[2].as.integer;
    std::vector<std::uint8_t> bytes;
    if (p != nullptr && length > 0) bytes.assign(p, p + length);
    c.result = NewBytesValue(c.engine, std::move(bytes));
}
void GetPointerStringValue(MethodCall& c) {
    if (integerArgs(c.args, 1)) c.result = StringFromAnsi(c.engine, textAt<char>(c.args[1].as.integer));
}
void GetPointerWideStringValue(MethodCall& c) {
    if (integerArgs(c.args, 1)) c.result = StringFromWide(c.engine, textAt<char16_t>(c.args[1].as.integer));
}

constexpr Receiver kClassObject = Receiver::ClassObject;
constexpr std::array kMembers{
    Method("registerFunction", RegisterFunctionMember, kClassObject),
    Method("unregisterFunction", UnregisterFunctionMember, kClassObject),
    Method("getPointerValue", GetPointerValue, kClassObject),
    Method("getPointerStringValue", GetPointerStringValue, kClassObject),
    Method("getPointerWideStringValue", GetPointerWideStringValue, kClassObject),
};

// Dll() and new Dll() give the class object.
constexpr ClassDefinition kDll{
    .name = "Dll",
    .text = "[object Dll]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

} // namespace lumox::interop

namespace lumox {

void RegisterDllClasses(Engine& engine) {
    interop::RegisterDllParamClass(engine);
    BindClass(engine, interop::kDll);
}

} // namespace lumox
