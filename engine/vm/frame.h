// The layout of a frame on the value stack (which grows toward lower addresses). A frame is
// addressed by its base cell:
//   base + k + 1   frame slot k: slot 0 `this`, slot 1 the argument count, slot j + 1 argument j
//   base           TAG_FRAME      link: the caller's frame base (null in a run's outermost frame)
//   base - 1       TAG_FRAMEINFO  slots passed (low 32 bits), widening by ENTER (high 32 bits);
//                                 the reserved word counts the locals made by LOCALS
//   base - 2       TAG_FRAME      the with-object list (a collected block), null until WITH
//   base - 3       TAG_FRAME      this frame's FunctionCode (so the collector keeps running code
//                                 alive); the reserved word is the return word position in the
//                                 caller's code (0 in the outermost frame)
//   base - 4 - k   local k
#pragma once

#include "engine/value/value.h"
#include "engine/value/with_list.h"

#include <cstdint>

namespace lumox {

struct FunctionCode;

constexpr int kFrameHeaderCells = 4;

namespace frame {

inline Value* Link(const Value* base) { return static_cast<Value*>(base[0].as.pointer); }
inline std::uint32_t Passed(const Value* base) { return static_cast<std::uint32_t>(base[-1].as.integer); }
inline std::uint32_t Widening(const Value* base) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(base[-1].as.integer) >> 32);
}
inline std::uint32_t Slots(const Value* base) { return Passed(base) + Widening(base); }
inline std::uint32_t Locals(const Value* base) { return base[-1].reserved; }
inline WithList* With(const Value* base) { return static_cast<WithList*>(base[-2].as.pointer); }
inline FunctionCode* Code(const Value* base) { return static_cast<FunctionCode*>(base[-3].as.pointer); }
inline std::uint32_t ReturnWord(const Value* base) { return base[-3].reserved; }
// The cell below which the operands of the frame's code lie.
inline Value* OperandLimit(Value* base) { return base - kFrameHeaderCells - Locals(base); }

inline void SetInfo(Value* base, std::uint32_t passed, std::uint32_t widening, std::uint32_t locals) {
    base[-1].tag = TAG_FRAMEINFO;
    base[-1].reserved = locals;
    base[-1].as.integer = static_cast<std::int64_t>(std::uint64_t{widening} << 32 | passed);
}

// Writes the four header cells below base (base itself is the link cell).
inline void Push(Value* base, Value* link, std::uint32_t passed, FunctionCode* code, std::uint32_t returnWord) {
    base[0].tag = TAG_FRAME;
    base[0].reserved = 0;
    base[0].as.pointer = link;
    SetInfo(base, passed, 0, 0);
    base[-2].tag = TAG_FRAME;
    base[-2].reserved = 0;
    base[-2].as.pointer = nullptr;
    base[-3].tag = TAG_FRAME;
    base[-3].reserved = returnWord;
    base[-3].as.pointer = code;
}

} // namespace frame

} // namespace lumox
