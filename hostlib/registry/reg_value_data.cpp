/*
 * Connects script values with the byte codec in both directions. Reading runs ReadData and wraps
 * whichever alternative it returns; packing first turns a value into a PackedElement and then
 * chooses the packing by its alternative. Single values and array elements share ElementOf, yet a
 * text alone is packed without a 0 byte and a text in an array with one.
 */
#include "hostlib/registry/reg_value_data.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/array/element_table.h"
#include "engine/strings/string_record.h"

#include <cmath>

namespace lumox::registry {

namespace {

PackedElement ElementOf(const Value& value) {
    switch (value.tag) {
    case TAG_INTEGER: return value.as.integer;
    case TAG_DOUBLE: return value.as.real;
    // NaN has a tag of its own, so a double is made here and it packs into 8 bytes like other
    // floats.
    case TAG_NAN: return std::nan("");
    case TAG_STRING: return StringToAnsi(value);
    // An array nested in an array also ends here and adds no bytes.
    default: return {};
    }
}

} // namespace

Value DataValue(Engine& engine, std::uint32_t type, std::span<const std::uint8_t> data) {
    const DataReading reading = ReadData(type, data);
    if (const auto* integer = std::get_if<std::int64_t>(&reading)) return Value::Integer(*integer);
    if (const auto* text = std::get_if<std::string>(&reading)) return StringFromAnsi(engine, *text);
    if (const auto* texts = std::get_if<std::vector<std::string>>(&reading)) return TextArray(engine, *texts);
    return Value::Undefined();
}

std::vector<PackedElement> ElementsOf(const ArrayRecord* array) {
    std::vector<PackedElement> elements;
    for (const StoredElement& element : StoredElements(array)) elements.push_back(ElementOf(element.value));
    return elements;
}

Value TextArray(Engine& engine, const std::vector<std::string>& texts) {
    ArrayRecord* array = NewArray(engine);
    for (std::size_t i = 0; i < texts.size(); ++i) ArrayPut(engine, array, i, StringFromAnsi(engine, texts[i]));
    return Value::Array(array);
}

std::optional<Bytes> DataOfValue(const Value& value) {
    // An array always yields data: an empty one gives an empty block, not nullopt.
    if (value.tag == TAG_ARRAY) return PackElements(ElementsOf(value.as.array));
    const PackedElement element = ElementOf(value);
    if (const auto* integer = std::get_if<std::int64_t>(&element)) return PackInteger(*integer);
    if (const auto* real = std::get_if<double>(&element)) return PackFloat(*real);
    if (const auto* text = std::get_if<std::string>(&element)) return PackText(*text);
    return std::nullopt;
}

} // namespace lumox::registry
