// Every Math method over arbitrary integers, doubles and NaNs: no undefined behaviour, and the
// result-kind rules hold.
#include "engine/builtins/math/math_object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox::math;
    // Each argument: one kind byte, then eight bytes of payload.
    std::vector<Number> args;
    for (std::size_t i = 0; i + 9 <= size && args.size() < 8; i += 9) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data + i + 1, sizeof bits);
        switch (data[i] % 3) {
        case 0:
            args.push_back(Number::Integer(static_cast<std::int64_t>(bits)));
            break;
        case 1: {
            double real = 0;
            std::memcpy(&real, &bits, sizeof real);
            args.push_back(Number::Double(real));
            break;
        }
        default:
            args.push_back(Number::NaN());
        }
    }
    for (const MathMethod& method : MathMethods()) {
        const Number result = method.function(args);
        if (result.kind() == Number::Kind::Double && result.real() != result.real()) {
            __builtin_trap(); // a NaN double must have become the NaN kind
        }
        if (method.name == "round" && result.isInteger() &&
            (result.integer() < INT32_MIN || result.integer() > INT32_MAX)) {
            __builtin_trap();
        }
        if (method.name == "pow" && result.isInteger() &&
            (result.integer() >= (std::int64_t{1} << 53) || result.integer() <= -(std::int64_t{1} << 53))) {
            __builtin_trap();
        }
    }
    return 0;
}
