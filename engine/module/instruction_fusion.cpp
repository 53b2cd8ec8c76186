/*
 * Makes one forward pass over the translated words and replaces the first word of each recognised
 * run with a fused opcode, keeping that word's own opcode in bits 8-15. Patterns are matched on
 * opcodes alone, by looking up to three instructions ahead. A general form is picked first, then
 * narrowed by Specialized when the run starts with GETLOCAL.
 */
#include "engine/module/instruction_fusion.h"

#include "engine/module/opcodes.h"

namespace lumox {

namespace {

bool IsFirstSource(std::uint8_t op) { return op == OP_GETLOCAL || op == OP_GETARG; }
// The PUSH opcodes are numbered downwards, PUSH3 (0x5a) to PUSH0 (0x5d), so the range test starts
// at PUSH3.
bool IsSecondSource(std::uint8_t op) {
    return op == OP_GETLOCAL || op == OP_GETARG || op == OP_PUSHCONST || op == OP_PUSHINT ||
           (op >= OP_PUSH3 && op <= OP_PUSH0);
}
bool IsArithmetic(std::uint8_t op) { return op == OP_ADD || op == OP_SUB || op == OP_AND || op == OP_OR || op == OP_XOR; }
bool IsComparison(std::uint8_t op) { return op == OP_LT || op == OP_LE || op == OP_GT || op == OP_GE; }

// The fixed-place form of a run that starts with GETLOCAL, when it has one.
std::uint8_t Specialized(std::uint8_t fused, std::uint8_t second, std::uint8_t after) {
    // A SETARG store, or a second source without a fixed-place form such as GETARG, keeps the
    // general opcode.
    const bool step = second >= OP_PUSH3 && second <= OP_PUSH0;
    if (fused == OPX_ARITH_STORE && after == OP_SETLOCAL) {
        if (second == OP_GETLOCAL) return OPX_LOCALS_ARITH_STORE;
        if (step) return OPX_LOCAL_STEP_STORE;
    }
    if (fused == OPX_COMPARE_JUMP) {
        if (second == OP_PUSHCONST) return OPX_LOCAL_CONST_JUMP;
        if (second == OP_GETLOCAL) return OPX_LOCALS_COMPARE_JUMP;
    }
    return fused;
}

} // namespace

void FuseInstructions(std::uint32_t* words, const std::vector<std::uint32_t>& starts) {
    // Writing the bound as i + 1 keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        const std::uint8_t first = OwnOpcode(words[starts[i]]);
        const std::uint8_t second = OwnOpcode(words[starts[i + 1]]);
        // Tested before the i + 2 check, so a two-instruction run at the very end is still marked.
        if (first == OP_GETLOCAL && (second == OP_GETPROP || second == OP_SETPROP)) {
            const std::uint8_t fused = second == OP_GETPROP ? OPX_LOCAL_GETPROP : OPX_LOCAL_SETPROP;
            // The whole word is replaced: nothing above bit 15 survives.
            words[starts[i]] = fused | std::uint32_t{first} << 8;
            continue;
        }
        if (i + 2 >= starts.size()) continue;
        const std::uint8_t op = OwnOpcode(words[starts[i + 2]]);
        if (first == OP_GETLOCAL && second == OP_GETLOCAL && op == OP_GETELEM) {
            words[starts[i]] = OPX_LOCALS_GETELEM | std::uint32_t{first} << 8;
            continue;
        }
        const bool smallCount = first == OP_PUSHINT || (first >= OP_PUSH3 && first <= OP_PUSH0);
        if (smallCount && second == OP_GETGLOBAL && op == OP_CALL) {
            words[starts[i]] = OPX_CALL_GLOBAL | std::uint32_t{first} << 8;
            continue;
        }

        if (!IsFirstSource(first) || !IsSecondSource(second)) continue;
        // 0 is no opcode, so an ADD or SUB that ends the code becomes OPX_ARITH_PUSH.
        const std::uint8_t after = i + 3 < starts.size() ? OwnOpcode(words[starts[i + 3]]) : 0;
        std::uint8_t fused = 0;
        // Bitwise results are pushed only: AND, OR and XOR are rare right before a store.
        const bool bitwise = op == OP_AND || op == OP_OR || op == OP_XOR;
        if (bitwise) fused = OPX_ARITH_PUSH;
        else if (IsArithmetic(op)) fused = (after == OP_SETLOCAL || after == OP_SETARG) ? OPX_ARITH_STORE : OPX_ARITH_PUSH;
        else if (IsComparison(op) && (after == OP_JT || after == OP_JF)) fused = OPX_COMPARE_JUMP;
        // GETLOCAL, PUSH1, ADD, SETLOCAL gives 0x81, narrowed here to 0x87, and the word becomes
        // 0x5487.
        if (fused != 0 && first == OP_GETLOCAL) fused = Specialized(fused, second, after);
        if (fused != 0) words[starts[i]] = fused | std::uint32_t{first} << 8;
    }
}

} // namespace lumox
