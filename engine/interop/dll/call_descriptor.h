// What an imported function object holds: the export's address, its library entry, the calling
// convention and the descriptors of its result and parameters.
#pragma once

#include "engine/interop/dll/library_table.h"
#include "engine/interop/dll/type_descriptor.h"
#include "engine/interop/struct/struct_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumox::interop {

enum class CallConvention { Cdecl, Stdcall, Fastcall }; // pascal is stdcall

struct CallDescriptor {
    std::string name; // the export, for messages
    void* function = nullptr;
    LibraryEntry* library = nullptr;
    CallConvention convention = CallConvention::Stdcall;
    bool floatResult = false;
    bool doubleResult = false;
    TypeDescriptor result;
    std::vector<TypeDescriptor> params;
    std::uint32_t blockSize = 0;
    // Layouts of the structures passed or returned by value, where their names are known (the
    // native call describes their members to the machine's calling convention).
    std::shared_ptr<const StructLayout> resultLayout;
    std::vector<std::shared_ptr<const StructLayout>> paramLayouts;

    bool callerRemovesArguments() const { return convention == CallConvention::Cdecl; }
    bool returnsStructByValue() const { return result.kind == PARAM_STRUCT && !result.byPointer(); }
};

} // namespace lumox::interop
