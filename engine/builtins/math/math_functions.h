// The functions behind the methods of the Math object. Each takes the call's arguments already
// converted with ToNumber (so each is an integer, a double or NaN); a missing argument or a NaN
// one gives NaN. Results are doubles unless a function says otherwise.
#pragma once

#include "engine/builtins/math/number.h"

#include <span>

namespace lumox::math {

using Arguments = std::span<const Number>;

// The C library function of the same name applied to the first argument.
Number Abs(Arguments args);
Number Acos(Arguments args);
Number Asin(Arguments args);
Number Atan(Arguments args);
Number Ceil(Arguments args);
Number Cos(Arguments args);
Number Exp(Arguments args);
Number Floor(Arguments args);
Number Log(Arguments args);
Number Sin(Arguments args);
Number Sqrt(Arguments args);
Number Tan(Arguments args);

// atan2(y, x); fewer than two arguments give NaN.
Number Atan2(Arguments args);

// The largest / smallest argument as a double; no argument or any NaN argument gives NaN.
Number Max(Arguments args);
Number Min(Arguments args);

// x to the power y; fewer than two arguments give NaN. Two integer arguments whose exact power
// is a whole number below 2^53 in magnitude give that number as an integer.
Number Pow(Arguments args);

// The next value of the process generator, in [0, 1).
Number Random(Arguments args);

// Infinities stay doubles; otherwise floor(x + 0.5) as an integer wrapped to signed 32 bits.
Number Round(Arguments args);

} // namespace lumox::math
