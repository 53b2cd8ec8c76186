// The native call through libffi with the C convention of this machine. Each parameter's value
// sits at the start of its slot in the block; structures by value are described to libffi by
// their members when their layout is known, otherwise as a run of bytes.
#include "engine/interop/dll/machine_call.h"

#include <ffi.h>

#include <cstring>
#include <deque>
#include <vector>

namespace lumox::interop {

namespace {

// The ffi types made for one call; elements arrays must outlive the call.
class TypeArena {
public:
    // Picks the libffi type for a non-structure kind. The signedness matters because libffi widens
    // narrow values by it; PARAM_INT64 fills its eight bytes either way. PARAM_VOID falls to the
    // default.
    ffi_type* scalar(std::uint32_t kind) {
        switch (kind) {
        case PARAM_CHAR: return &ffi_type_sint8;
        case PARAM_BYTE: return &ffi_type_uint8;
        case PARAM_SHORT: return &ffi_type_sint16;
        case PARAM_USHORT: return &ffi_type_uint16;
        case PARAM_LONG: return &ffi_type_sint32;
        case PARAM_ULONG: return &ffi_type_uint32;
        case PARAM_INT64: return &ffi_type_sint64;
        case PARAM_FLOAT: return &ffi_type_float;
        case PARAM_DOUBLE: return &ffi_type_double;
        case PARAM_POINTER: return &ffi_type_pointer;
        default: return &ffi_type_void;
        }
    }

    // The pointer test comes first, so a structure passed by address never reaches the layout
    // code. A layout is used only when its size agrees with the descriptor: a 12-byte structure
    // with a 16-byte layout is described as 12 single bytes.
    ffi_type* of(const TypeDescriptor& type, const StructLayout* layout) {
        if (type.byPointer()) return &ffi_type_pointer;
        if (type.kind != PARAM_STRUCT) return scalar(type.kind);
        if (layout != nullptr && layout->size == type.size) return structOf(*layout);
        return bytes(type.size);
    }

private:
    // Flattens arrays, since libffi has no array type: a char member with a count of 5 adds the
    // same element pointer five times. Nested structures recurse and become elements of their own.
    ffi_type* structOf(const StructLayout& layout) {
        std::vector<ffi_type*> elements;
        for (const MemberLayout& member : layout.members) {
            ffi_type* element = member.isPointer() ? &ffi_type_pointer
                                : member.isStruct()  ? structOf(*member.nested)
                                                     : memberScalar(member.kind);
            for (std::uint32_t i = 0; i < member.elements(); ++i) elements.push_back(element);
        }
        return make(std::move(elements));
    }
    // Members carry KIND_ values, not the PARAM_ values of parameters, so they need their own
    // switch. An unlisted kind is described as one unsigned byte.
    static ffi_type* memberScalar(std::uint32_t kind) {
        switch (kind) {
        case KIND_CHAR: return &ffi_type_sint8;
        case KIND_UNSIGNED_CHAR: return &ffi_type_uint8;
        case KIND_SHORT: return &ffi_type_sint16;
        case KIND_UNSIGNED_SHORT: return &ffi_type_uint16;
        case KIND_INT: case KIND_BOOLEAN: return &ffi_type_sint32;
        case KIND_UNSIGNED_INT: return &ffi_type_uint32;
        case KIND_INT64: return &ffi_type_sint64;
        case KIND_UNSIGNED_INT64: return &ffi_type_uint64;
        case KIND_FLOAT: return &ffi_type_float;
        case KIND_DOUBLE: return &ffi_type_double;
        default: return &ffi_type_uint8;
        }
    }
    ffi_type* bytes(std::uint32_t size) { return make(std::vector<ffi_type*>(size, &ffi_type_uint8)); }
    // libffi finds the end of the elements by the null pointer. Size and alignment start at zero
    // so that ffi_prep_cif computes them from the elements.
    ffi_type* make(std::vector<ffi_type*> elements) {
        elements.push_back(nullptr);
        elementLists_.push_back(std::move(elements));
        ffi_type& type = types_.emplace_back();
        type.size = 0;
        type.alignment = 0;
        type.type = FFI_TYPE_STRUCT;
        type.elements = elementLists_.back().data();
        return &type;
    }

    // Deques, because appending to one leaves existing elements in place. Pointers to earlier
    // types are held by enclosing structures and by the call's type list, and a growing vector
    // would leave them dangling.
    std::deque<ffi_type> types_;
    std::deque<std::vector<ffi_type*>> elementLists_;
};

} // namespace

// Builds the type list and the value pointers in step, then prepares and makes the call. The
// offsets rely on the block having been filled by the same slotSize: two longs and a pointer sit
// at 0, 4 and 8.
MachineResult callMachine(const CallDescriptor& call, std::span<std::uint8_t> block, std::uint8_t* returnBuffer) {
    TypeArena arena;
    std::vector<ffi_type*> types;
    std::vector<void*> values;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < call.params.size(); ++i) {
        // paramLayouts may be shorter than params; a parameter past its end is treated as having
        // no layout.
        const StructLayout* layout = i < call.paramLayouts.size() ? call.paramLayouts[i].get() : nullptr;
        types.push_back(arena.of(call.params[i], layout));
        values.push_back(block.data() + offset);
        offset += slotSize(call.params[i]);
    }
    ffi_type* resultType = arena.of(call.result, call.resultLayout.get());
    MachineResult result;
    ffi_cif cif;
    // When libffi refuses the signature, the export is not called. stackBalanced is the failure
    // signal here, with both byte counts left at 0.
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(types.size()), resultType, types.data()) != FFI_OK) {
        result.stackBalanced = false;
        return result;
    }
    // Integer results come widened to a register; structures land in their buffer.
    // libffi may write whole registers: structures land in a roomier buffer first.
    alignas(16) std::uint8_t raw[16] = {};
    const bool structResult = returnBuffer != nullptr && call.returnsStructByValue();
    // A 12-byte structure gets 28 bytes of room, and only its 12 bytes are copied to returnBuffer
    // afterwards.
    std::vector<std::uint8_t> structRoom(structResult ? call.result.size + 16 : 0);
    ffi_call(&cif, FFI_FN(call.function), structResult ? static_cast<void*>(structRoom.data()) : raw, values.data());
    if (structResult) {
        std::memcpy(returnBuffer, structRoom.data(), call.result.size);
    } else {
        // A float fills only four bytes of raw, so it is read as a float and then widened; reading
        // eight bytes as a double would give a different number.
        if (call.floatResult) {
            float f;
            std::memcpy(&f, raw, sizeof f);
            result.real = f;
        } else if (call.doubleResult) {
            std::memcpy(&result.real, raw, sizeof result.real);
        } else {
            // raw starts zeroed, so a void result leaves pair at 0.
            std::memcpy(&result.pair, raw, sizeof result.pair);
        }
    }
    return result;
}

} // namespace lumox::interop
