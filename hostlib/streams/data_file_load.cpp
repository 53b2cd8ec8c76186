// Loading walks each section name ("a.b.3") from a global through object properties and array
// elements, creating what is missing, then stores the value its keys describe. A section whose
// path goes through anything else, or through a negative or non-decimal array index, is dropped.
#include "hostlib/streams/data_file_format.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/globals/uri_coding.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/profile_file.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace lumox::streams {

namespace {

// Where a section's value goes: a global slot, an object property or an array element.
struct Place {
    enum class Kind { Global, Property, Element } kind;
    SymbolId symbol = 0;
    ScriptObject* object = nullptr;
    ArrayRecord* array = nullptr;
    std::uint64_t index = 0;

    Value get(Engine& engine) const {
        Value v;
        if (kind == Kind::Global) v = engine.globals.cells[symbol];
        else if (kind == Kind::Property) ObjectGet(engine, object, symbol, v);
        else ArrayGet(array, index, v);
        return v;
    }
    void set(Engine& engine, const Value& v) const {
        if (kind == Kind::Global) engine.globals.cells[symbol] = v;
        else if (kind == Kind::Property) ObjectPut(engine, object, symbol, v);
        else ArrayPut(engine, array, index, v);
    }
};

// The parts of a section name split at '.' and ' ', empty parts skipped.
std::vector<std::string> NameParts(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t end = std::min(name.find_first_of(". ", at), name.size());
        if (end > at) parts.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::optional<std::uint64_t> DecimalIndex(const std::string& part) {
    std::uint64_t index = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return index;
}

// The place a section names, with every missing step created; none when the section is dropped.
std::optional<Place> Walk(Engine& engine, const std::vector<std::string>& parts) {
    Place place{Place::Kind::Global, Intern(engine, parts[0])};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const Value current = place.get(engine);
        if (current.tag == TAG_OBJECT) {
            const SymbolId id = Intern(engine, parts[i]);
            Value existing;
            if (!ObjectGet(engine, current.as.object, id, existing)) ObjectPut(engine, current.as.object, id, Value::Undefined());
            place = Place{Place::Kind::Property, id, current.as.object};
        } else if (current.tag == TAG_ARRAY) {
            const std::optional<std::uint64_t> index = DecimalIndex(parts[i]);
            if (!index) return std::nullopt;
            Value existing;
            if (!ArrayGet(current.as.array, *index, existing)) ArrayPut(engine, current.as.array, *index, Value::Undefined());
            place = Place{Place::Kind::Element, 0, nullptr, current.as.array, *index};
        } else {
            return std::nullopt;
        }
    }
    return place;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::int64_t ParseInteger(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    if (text[at] == '+') ++at;
    std::int64_t value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    return value;
}

// The value of a section by its "type"; none for an unknown type (the place stays as created).
std::optional<Value> ValueOf(Engine& engine, const std::string& path, const std::string& section) {
    const std::string type = ReadProfileEntry(path, section, "type", "string");
    if (type == "boolean") {
        return Value::Boolean(EqualsIgnoringCase(ReadProfileEntry(path, section, "value", "false"), "true"));
    }
    if (type == "integer") return Value::Integer(ParseInteger(ReadProfileEntry(path, section, "value", "0")));
    if (type == "float") return Value::Number(ParseSavedFloat(engine, ReadProfileEntry(path, section, "value", "0.")));
    if (type == "string") {
        const std::string text = ReadProfileEntry(path, section, "value", "");
        const Value ansi = StringFromAnsi(engine, text);
        if (text.empty()) return ansi;
        // Text that is not valid URI coding is kept as written.
        const auto decoded = corelib::DecodeUri(ansi.as.string->view(), corelib::kUriReserved);
        return decoded ? StringFromWide(engine, *decoded) : ansi;
    }
    if (type == "array") return Value::Array(NewArray(engine));
    if (type == "object") return Value::Object(NewObject(engine));
    return std::nullopt;
}

} // namespace

void LoadGlobals(Engine& engine, const std::string& path) {
    for (const std::string& section : ProfileSectionNames(path)) {
        const std::vector<std::string> parts = NameParts(section);
        if (parts.empty()) continue;
        const std::optional<Place> place = Walk(engine, parts);
        if (!place) continue;
        if (const std::optional<Value> value = ValueOf(engine, path, section)) place->set(engine, *value);
    }
}

} // namespace lumox::streams
