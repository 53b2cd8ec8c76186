// The script side of one call of an imported function: script arguments converted into the
// argument block (pass by value or by pointer), the blocks made for them, the out-parameter
// objects updated afterwards and the raw result converted back. Every block is sized from the
// descriptor or the value it copies, and every read after the call is bounded by the block.
#pragma once

#include "engine/interop/dll/call_descriptor.h"
#include "engine/interop/dll/machine_call.h"
#include "engine/interop/struct/native_struct.h"
#include "engine/value/value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::interop {

class CallMarshal {
public:
    CallMarshal(Engine& engine, const CallDescriptor& call);

    // Converts args[1..params] into the block; false when any argument cannot be converted.
    bool convertArguments(const Value* args);
    std::span<std::uint8_t> block() { return block_; }
    std::uint8_t* returnBuffer() { return returnBuffer_.empty() ? nullptr : returnBuffer_.data(); }

    // Stores what the callee left in the blocks into the `value` of each out-parameter object.
    void updateOutParameters(const Value* args);
    Value convertResult(const MachineResult& raw);

private:
    // A block made for one parameter; `copy` is set when it is a structure's native copy.
    struct Temporary {
        std::vector<std::uint8_t> owned; // at least 8 bytes, and two NUL bytes past `length`
        std::uint8_t* data = nullptr;
        std::size_t length = 0;
        NativeStruct* copy = nullptr;
    };

    bool byValue(const Value& value, const TypeDescriptor& type, std::uint8_t* slot, Temporary& temp, int depth);
    bool byPointer(const Value& value, const TypeDescriptor& type, std::uint8_t* slot, Temporary& temp, int depth);
    void holdBytes(Temporary& temp, const void* bytes, std::size_t count, std::size_t length);
    bool holdStruct(Temporary& temp, const Value& value);
    Value outValue(const TypeDescriptor& type, const Temporary& temp, const Value& old);
    Value streamOf(const Temporary& temp);

    Engine& engine_;
    const CallDescriptor& call_;
    std::vector<std::uint8_t> block_;
    std::vector<Temporary> temps_;
    std::vector<std::unique_ptr<NativeStruct>> copies_;
    std::vector<std::uint8_t> returnBuffer_;
};

} // namespace lumox::interop
