// Fuzzes the number texts: the digit parser and ToNumber over arbitrary text, and the round trip
// of doubles through the "%g" formatter and the decimal conversion. Properties checked: no crash,
// no undefined behaviour, ends inside the text, and exact round trips at 17 significant digits.
#include "engine/conversions/conversions.h"
#include "engine/conversions/decimal_conversion.h"
#include "engine/conversions/digit_parser.h"
#include "engine/conversions/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::u16string Widen(const std::string& text) {
    std::u16string wide;
    for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckText(const std::u16string& text, int radix) {
    const lumox::DigitParse p = lumox::ParseDigits(text, radix);
    Check(p.end <= text.size());
    Check(p.kind != lumox::DigitParse::Kind::Double || p.real == p.real);
    Check(lumox::ParseDecimal(text).consumed <= text.size());
    const lumox::Value n = lumox::StringToNumber(text);
    Check(n.tag == lumox::TAG_INTEGER || n.tag == lumox::TAG_DOUBLE || n.tag == lumox::TAG_NAN);
}

void CheckRoundTrip(double d) {
    const std::string shortest = lumox::FormatGeneral(d, 17);
    if (!std::isfinite(d)) {
        Check(shortest == (d < 0 ? "-1.#INF" : "1.#INF"));
        return;
    }
    const lumox::DecimalParse back = lumox::ParseDecimal(Widen(shortest));
    Check(back.consumed == shortest.size());
    Check(back.value == d && std::signbit(back.value) == std::signbit(d));
    const std::string six = lumox::FormatGeneral(d);
    const double approx = lumox::ParseDecimal(Widen(six)).value;
    Check(approx == d || std::fabs(approx - d) <= std::fabs(d) * 5e-6 || std::isinf(approx));
    Check(!lumox::FormatFixed(d, 30).empty());
    // A value printed in full integer digits parses back through the digit parser.
    const auto i = static_cast<std::int64_t>(std::fmod(d, 9e18));
    const lumox::DigitParse p = lumox::ParseDigits(Widen(lumox::FormatInteger(i)), 10);
    Check(p.kind == lumox::DigitParse::Kind::Integer && p.integer == i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int radix = data[0] % 38;  // 0 (automatic), the valid 2..36, and the invalid 1 and 37
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckText(Widen(bytes), radix);
    // The same bytes as UTF-16 units, so characters above 0xFF are seen too.
    std::u16string units;
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                              static_cast<unsigned char>(bytes[k + 1]) << 8));
    }
    CheckText(units, radix);
    if (bytes.size() >= sizeof(double)) {
        double d;
        std::memcpy(&d, bytes.data(), sizeof d);
        if (d == d) CheckRoundTrip(d);
    }
    return 0;
}
