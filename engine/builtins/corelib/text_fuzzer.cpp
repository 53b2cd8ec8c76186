// The texts scripts hand to the global functions and to Number.format: arbitrary units through
// the format-spec reader and the conversions, escape / unescape and the URI coding. No undefined
// behaviour, format results never beyond 255 units, and what Encode writes Decode reads back.
#include "engine/builtins/globals/escape_coding.h"
#include "engine/builtins/globals/uri_coding.h"
#include "engine/builtins/number/number_class.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox;
    using namespace lumox::corelib;
    if (size < 8) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    std::u16string text;
    for (std::size_t i = 8; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Byte-wide text too, so that short specs such as "%5.2f" are easy to reach.
    std::u16string narrow(data + 8, data + size);

    double real = 0;
    std::memcpy(&real, &bits, sizeof real);
    for (const std::u16string* spec : {&text, &narrow}) {
        for (const Value& number : {Value::Integer(static_cast<std::int64_t>(bits)), Value::Number(real)}) {
            const auto formatted = FormatNumber(number, *spec);
            if (formatted && formatted->size() > 255) std::abort();
        }
    }
    if (Unescape(Escape(text)) != text) std::abort();
    (void)Unescape(text);
    const auto encoded = EncodeUri(text, kUriUnescaped);
    if (encoded && DecodeUri(*encoded, u"") != text) std::abort();
    (void)DecodeUri(text, kUriReserved);
    (void)DecodeUri(narrow, u"");
    return 0;
}
