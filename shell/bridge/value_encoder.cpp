/*
 * Writes script values as the XML text the movie reads, appending to one output string during a
 * single recursive walk. Encoder::encode selects by tag: simple values are written directly, and
 * arrays and objects call it again for their contents. Both enter a shared path of open containers
 * first and leave it afterwards, which stops cycles and limits the depth. Natives cross as numbers
 * issued by the reference table, and text that comes from values or names passes through
 * appendEscaped.
 */
#include "shell/bridge/value_encoder.h"

#include "engine/arrays/array_record.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/number_format.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/platform/code_page.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "shell/bridge/reference_table.h"

#include <algorithm>
#include <vector>

namespace lumox::bridge {
namespace {

void appendAscii(std::string_view text, std::u16string& out) {
    // The step through unsigned char prevents sign extension where char is signed: byte 0xE9
    // becomes 0x00E9 and not 0xFFE9.
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// Nothing is escaped here, so callers must pass only formatted numbers or NaN.
void appendNumber(std::string_view digits, std::u16string& out) {
    out += u"<number>";
    appendAscii(digits, out);
    out += u"</number>";
}

void appendString(std::u16string_view text, std::u16string& out) {
    out += u"<string>";
    // The word null stands for an empty string, and the decoder turns it back into one.
    if (text.empty()) out += u"null";
    else appendEscaped(text, out);
    out += u"</string>";
}

// Walks one value tree; `path` holds the arrays and objects currently open.
class Encoder {
public:
    Encoder(Engine& engine, ReferenceTable* references, std::u16string& out)
        : engine_(engine), references_(references), out_(out) {}

    void encode(const Value& value) {
        switch (value.tag) {
        case TAG_UNDEFINED: out_ += u"<undefined/>"; return;
        case TAG_NULL: out_ += u"<null/>"; return;
        case TAG_BOOLEAN: out_ += value.as.boolean ? u"<true/>" : u"<false/>"; return;
        case TAG_INTEGER:
            appendNumber(FormatInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.as.integer))),
                         out_);
            return;
        // Six significant digits are kept, so 3.14159265 is written as 3.14159 and the rest is
        // lost.
        case TAG_DOUBLE: appendNumber(FormatGeneral(value.as.real, 6), out_); return;
        case TAG_NAN: appendNumber("NaN", out_); return;
        case TAG_STRING: appendString(value.as.string->view(), out_); return;
        case TAG_ARRAY: encodeArray(value.as.array); return;
        case TAG_OBJECT: encodeObject(value.as.object); return;
        case TAG_NATIVE: encodeNative(value); return;
        default: encodeAsText(value); return;
        }
    }

private:
    // False (and `<null/>` written) when the record is already open or the tree is too deep.
    bool enter(const void* record) {
        // Only containers still open are on the path, so one that appears twice side by side is
        // written twice. The depth limit also bounds this linear search.
        if (path_.size() >= kMaxEncodeDepth || std::find(path_.begin(), path_.end(), record) != path_.end()) {
            out_ += u"<null/>";
            return false;
        }
        // After true the caller must pop the path once it has written its closing tag; after false
        // nothing was pushed and it must not pop.
        path_.push_back(record);
        return true;
    }

    void encodeArray(ArrayRecord* array) {
        if (!enter(array)) return;
        out_ += u"<array>";
        std::vector<std::uint64_t> indexes;
        // Only indexes that are present are listed, so a sparse array costs as much as it has
        // elements, and the ids preserve the gaps.
        ArrayPresentIndexes(array, indexes);
        for (std::uint64_t index : indexes) {
            Value element;
            ArrayGet(array, index, element);
            out_ += u"<property id=\"";
            appendAscii(FormatInteger(static_cast<std::int64_t>(index)), out_);
            out_ += u"\">";
            encode(element);
            out_ += u"</property>";
        }
        out_ += u"</array>";
        path_.pop_back();
    }

    void encodeObject(ScriptObject* object) {
        if (!enter(object)) return;
        out_ += u"<object>";
        for (std::uint32_t i = 0; i < object->slotCount; ++i) {
            const PropertySlot& slot = object->slots[i];
            // Slots with a negative id hold nothing to write, and the idProto slot is left out so
            // that it does not cross as an ordinary property.
            if (slot.id < 0 || slot.id == engine_.idProto) continue;
            // The value is copied, so the recursion below does not depend on a reference into the
            // slot array.
            const Value value = slot.value;
            out_ += u"<property id=\"";
            appendEscaped(AnsiToWide(SymbolName(engine_, slot.id)), out_);
            out_ += u"\">";
            encode(value);
            out_ += u"</property>";
        }
        out_ += u"</object>";
        path_.pop_back();
    }

    void encodeNative(const Value& value) {
        // Without a table, or when the table issues no number, the native becomes null. Otherwise
        // the movie receives a plain number element, which looks like any other number.
        const auto number = references_ != nullptr ? references_->issue(value) : std::nullopt;
        if (!number) {
            out_ += u"<null/>";
            return;
        }
        appendNumber(FormatInteger(*number), out_);
    }

    // Functions and anything else: their text, escaped so that it cannot end the element.
    void encodeAsText(const Value& value) {
        const Value text = ToString(engine_, value);
        out_ += u"<string>";
        // Unlike appendString, an empty text here leaves the element empty and is not written as
        // null.
        appendEscaped(text.as.string->view(), out_);
        out_ += u"</string>";
    }

    Engine& engine_;
    ReferenceTable* references_;
    std::u16string& out_;
    // Holds addresses for comparison only; they are never dereferenced.
    std::vector<const void*> path_;
};

} // namespace

// Both quotes are escaped as well, so the result fits element content and quoted attributes alike.
// Each input character is handled once, so the ampersands written here are not escaped again.
void appendEscaped(std::u16string_view text, std::u16string& out) {
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out.push_back(c);
        }
    }
}

// Appends to out without clearing it, so a caller can place a value inside a larger text. Each
// call begins with an empty path and the full depth.
void encodeValue(Engine& engine, const Value& value, ReferenceTable* references, std::u16string& out) {
    Encoder(engine, references, out).encode(value);
}

std::u16string encodeValue(Engine& engine, const Value& value, ReferenceTable* references) {
    std::u16string out;
    encodeValue(engine, value, references, out);
    return out;
}

} // namespace lumox::bridge
