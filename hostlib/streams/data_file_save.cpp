// Saving walks each variable depth first, parents before children. Arrays and objects that hold
// themselves (directly or further down) are written once: a value already on the walk's path is
// skipped, so a cycle cannot recurse forever, and nesting deeper than kMaxDepth is not written.
#include "hostlib/streams/data_file_format.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/globals/uri_coding.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/decimal_conversion.h"
#include "engine/conversions/number_format.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/profile_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lumox::streams {

namespace {

constexpr int kMaxDepth = 100;

// A name that can stand in a section header: a line end or ']' would end the header early and
// let a name (a property name that came from outside, say) write sections of its own choosing.
bool StorableName(std::string_view name) { return name.find_first_of("\r\n]") == std::string_view::npos; }

// The indexes of the elements an array holds, ascending: the dense part, then the element table.
// (The values themselves are read through ArrayGet.)
std::vector<std::uint64_t> PresentIndexes(const ArrayRecord* array) {
    std::vector<std::uint64_t> indexes;
    for (std::uint64_t i = 0; i < array->denseCount; ++i) indexes.push_back(i);
    if (array->buckets != nullptr) {
        for (std::uint32_t b = 0; b < kArrayBuckets; ++b) {
            for (const ArrayNode* node = array->buckets[b]; node != nullptr; node = node->next) indexes.push_back(node->index);
        }
    }
    std::sort(indexes.begin() + std::ptrdiff_t(array->denseCount), indexes.end());
    return indexes;
}

class Saver {
public:
    Saver(Engine& engine, const std::string& path) : engine_(engine), path_(path) {}

    void save(const std::string& section, const Value& value, int depth) {
        switch (value.tag) {
        case TAG_BOOLEAN:
            write(section, "boolean", value.as.boolean != 0 ? "true" : "false");
            break;
        case TAG_INTEGER:
            write(section, "integer", std::to_string(value.as.integer));
            break;
        case TAG_DOUBLE:
            write(section, "float", SavedFloatText(engine_, value.as.real));
            break;
        case TAG_NAN:
            write(section, "float", SavedFloatText(engine_, std::nan("")));
            break;
        case TAG_STRING:
            saveString(section, value);
            break;
        case TAG_ARRAY:
            if (enter(value.as.array, depth)) {
                saveArray(section, value.as.array, depth);
                leave();
            }
            break;
        case TAG_OBJECT:
            if (enter(value.as.object, depth)) {
                saveObject(section, value.as.object, depth);
                leave();
            }
            break;
        default:
            break;  // undefined, null, functions and natives write nothing
        }
    }

private:
    void write(const std::string& section, const char* type, const std::string& text) {
        WriteProfileEntry(path_, section, "type", type);
        WriteProfileEntry(path_, section, "value", text);
    }

    void saveString(const std::string& section, const Value& value) {
        const std::u16string_view text = value.as.string->view();
        if (text.empty()) {
            write(section, "string", "");
            return;
        }
        // A string that cannot be URI-encoded (a lone surrogate) is not written.
        if (const auto encoded = corelib::EncodeUri(text, corelib::kUriUnescaped)) {
            write(section, "string", StringToAnsi(StringFromWide(engine_, *encoded)));
        }
    }

    void saveArray(const std::string& section, ArrayRecord* array, int depth) {
        WriteProfileEntry(path_, section, "type", "array");
        for (std::uint64_t index : PresentIndexes(array)) {
            Value element;
            if (ArrayGet(array, index, element)) save(section + "." + std::to_string(index), element, depth + 1);
        }
    }

    void saveObject(const std::string& section, ScriptObject* object, int depth) {
        WriteProfileEntry(path_, section, "type", "object");
        // The slot array may not change while it is walked: nothing here runs script code.
        for (std::uint32_t i = 0; i < object->slotCount; ++i) {
            const PropertySlot& slot = object->slots[i];
            if (slot.id < 0 || slot.id == engine_.idProto) continue;
            const std::string_view name = SymbolName(engine_, slot.id);
            if (StorableName(name)) save(section + "." + std::string(name), slot.value, depth + 1);
        }
    }

    bool enter(const void* record, int depth) {
        if (depth >= kMaxDepth || std::find(path_records_.begin(), path_records_.end(), record) != path_records_.end()) {
            return false;
        }
        path_records_.push_back(record);
        return true;
    }
    void leave() { path_records_.pop_back(); }

    Engine& engine_;
    const std::string& path_;
    std::vector<const void*> path_records_;
};

} // namespace

std::string SavedFloatText(Engine& engine, double value) {
    if (!std::isfinite(value)) return StringToAnsi(ToString(engine, Value::Number(value)));
    std::string text;
    for (int precision = 15; precision <= 17; ++precision) {
        text = FormatGeneral(value, precision);
        if (ParseSavedFloat(engine, text) == value) break;
    }
    return text;
}

double ParseSavedFloat(Engine& engine, const std::string& text) {
    for (double special : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        if (text == StringToAnsi(ToString(engine, Value::Number(special)))) return special;
    }
    const std::u16string wide(text.begin(), text.end());
    return ParseDecimal(wide).value;
}

void SaveGlobals(Engine& engine, const std::string& path, const std::vector<std::string>& names) {
    Saver saver(engine, path);
    for (const std::string& name : names) {
        if (name.empty() || !StorableName(name)) continue;
        const Value value = engine.globals.cells[Intern(engine, name)];
        saver.save(name, value, 0);
    }
    FlushProfile(path);
}

} // namespace lumox::streams
