/*
 * Turns parsed XML elements into script values by recursive descent. decodeReply parses a text and
 * passes its root to decodeValue, which starts a new Decoder at depth 0. The element name selects
 * the kind of value, and arrays and objects return to the same dispatch for their properties, one
 * depth lower. An unknown element costs only the property that holds it, while exceeding the depth
 * sets a flag shared by the whole walk, so every level still open fails too.
 */
#include "shell/bridge/value_decoder.h"

#include "engine/arrays/array_record.h"
#include "engine/conversions/decimal_conversion.h"
#include "engine/conversions/digit_parser.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/platform/code_page.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

namespace lumox::bridge {
namespace {

Value decodeNumber(std::u16string_view text) {
    // An empty number element is the integer 0, and must be caught before the parsers, whose
    // failure gives NaN.
    if (text.empty()) return Value::Integer(0);
    const DigitParse digits = ParseDigits(text, 10);
    if (digits.kind == DigitParse::Kind::Integer) {
        // The character after the digits decides the type. In "2.5" it is a point, so the text is
        // read again as a double; in "12abc" it is a letter that starts no exponent, so the result
        // is the integer 12. Digits beyond 64 bits are not of kind Integer and also go on to the
        // double.
        const char16_t next = digits.end < text.size() ? text[digits.end] : u'\0';
        if (next != u'.' && next != u'E' && next != u'e' && next != u'D' && next != u'd') {
            return Value::Integer(digits.integer);
        }
    }
    const DecimalParse decimal = ParseDecimal(text);
    if (decimal.consumed == 0) return Value::NaN();
    return Value::Number(decimal.value);
}

// An array index: decimal digits only, within 64 bits and not negative.
bool parseIndex(const std::u16string& text, std::uint64_t& index) {
    const DigitParse digits = ParseDigits(text, 10);
    // The end must be the end of the text: for "1.5" the digits stop after the 1, and accepting
    // that would store the value under the wrong index.
    if (digits.kind != DigitParse::Kind::Integer || digits.end != text.size() || digits.integer < 0) return false;
    index = static_cast<std::uint64_t>(digits.integer);
    return true;
}

class Decoder {
public:
    explicit Decoder(Engine& engine) : engine_(engine) {}

    bool decode(const xml::Element& element, Value& out, std::size_t depth) {
        // The flag is never cleared, so a Decoder serves one tree only.
        if (depth >= kMaxDecodeDepth) tooDeep_ = true;
        if (tooDeep_) return false;
        const std::u16string& name = element.name;
        if (name == u"undefined") out = Value::Undefined();
        else if (name == u"null") out = Value::Null();
        else if (name == u"true") out = Value::Boolean(true);
        else if (name == u"false") out = Value::Boolean(false);
        else if (name == u"number") out = decodeNumber(element.text());
        else if (name == u"string") out = decodeString(element.text());
        else if (name == u"array") out = decodeArray(element, depth);
        else if (name == u"object") out = decodeObject(element, depth);
        else return false;
        // A value too deep anywhere inside fails the whole value rather than arriving cut short.
        return !tooDeep_;
    }

private:
    Value decodeString(const std::u16string& text) {
        // Reverses the encoder, which writes an empty string as null. A string that really holds
        // the word null therefore arrives empty.
        if (text == u"null") return StringFromWide(engine_, u"");
        return StringFromWide(engine_, text);
    }

    // Calls store(id, value) for every `property` child with an id and a value that decodes.
    template <typename Store>
    void forEachProperty(const xml::Element& element, std::size_t depth, Store store) {
        for (const xml::Node& node : element.content) {
            if (node.isText || node.element.name != u"property") continue;
            const std::u16string* id = node.element.attribute(u"id");
            if (id == nullptr) continue;
            const auto children = node.element.children();
            Value value;
            // Only the first child element counts as the value; further ones are ignored.
            if (children.empty() || !decode(*children.front(), value, depth + 1)) continue;
            store(*id, value);
        }
    }

    Value decodeArray(const xml::Element& element, std::size_t depth) {
        ArrayRecord* array = NewArray(engine_);
        forEachProperty(element, depth, [&](const std::u16string& id, const Value& value) {
            std::uint64_t index = 0;
            if (parseIndex(id, index)) ArrayPut(engine_, array, index, value);
        });
        return Value::Array(array);
    }

    Value decodeObject(const xml::Element& element, std::size_t depth) {
        ScriptObject* object = NewObject(engine_);
        forEachProperty(element, depth, [&](const std::u16string& id, const Value& value) {
            // Symbol names are ANSI text, so the id is converted before it is interned.
            ObjectPut(engine_, object, Intern(engine_, WideToAnsi(id)), value);
        });
        return Value::Object(object);
    }

    Engine& engine_;
    bool tooDeep_ = false;
};

} // namespace

bool decodeValue(Engine& engine, const xml::Element& element, Value& out) {
    return Decoder(engine).decode(element, out, 0);
}

Value decodeReply(Engine& engine, std::u16string_view text) {
    const auto root = xml::parse(text);
    Value value;
    if (!root || !decodeValue(engine, *root, value)) return Value::Undefined();
    return value;
}

} // namespace lumox::bridge
