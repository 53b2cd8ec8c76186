/*
 * Binds strings to the engine: one NativeClass serves both the methods of string values and the
 * global String. Registration interns the member names once and stores them, with the function or
 * HTML template of each, in a StringNames block hung on the class. The callbacks get that block
 * back through userData and compare symbol ids instead of text. A null instance stands for the
 * class object, which answers a short list of its own. The invoke and property callbacks return 1
 * when they handled the member and 0 when they do not know it.
 */
#include "engine/builtins/string/string_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/string/html_templates.h"
#include "engine/builtins/string/string_methods.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace lumox {
namespace {

// The names in the order of the class's name table; "length" is the property.
constexpr std::array<std::string_view, 29> kStringNames = {
    "length", "charAt", "charCodeAt", "concat", "fromCharCode", "indexOf", "lastIndexOf", "match", "replace",
    "search", "slice", "split", "substr", "substring", "toLowerCase", "toUpperCase", "anchor", "big", "blink",
    "bold", "fixed", "fontColor", "fontSize", "italics", "link", "small", "strike", "sub", "sup",
};

constexpr std::u16string_view kStringClassText = u"[Object String]";

// Exactly one way to run a method: a null method sends the call to FillTemplate with html,
// otherwise html stays an empty template and is not read.
struct StringEntry {
    SymbolId id;
    StringMethod method;          // null for the HTML methods
    text::HtmlTemplate html;
};

// Lives in a malloc block that std::free releases, so no destructor runs; keep to members that
// need none. The entries leave out "length", so name i of kStringNames sits in entries[i - 1]:
// "charAt", name 1, is entry 0.
struct StringNames {
    SymbolId length;
    SymbolId fromCharCode;
    StringEntry entries[kStringNames.size() - 1];
};

const StringNames& NamesOf(const NativeClass* cls) { return *static_cast<const StringNames*>(cls->userData); }

const StringEntry* FindEntry(const StringNames& names, SymbolId id) {
    for (const StringEntry& entry : names.entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

// Element 0 of args is the count, so args[1] is the first argument. Without one the text is empty,
// not the conversion of an undefined value.
Value ConvertedText(Engine& engine, const Value* args) {
    if (ArgumentCount(args) < 1) return StringFromWide(engine, u"");
    return ToString(engine, args[1]);
}

void CallString(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = ConvertedText(engine, args);
}

// A new mutable copy with its own property object.
void ConstructString(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const Value text = ConvertedText(engine, args);
    // Copied once more so that the properties are attached to a string of its own, whatever string
    // the conversion gave.
    result = StringFromWide(engine, text.as.string->view());
    ScriptObject* properties = NewObject(engine);
    result.as.string->properties = properties;
    ObjectPut(engine, properties, engine.idProto, Value::Object(cls->prototype));
}

int InvokeClassObject(Engine& engine, const StringNames& names, SymbolId method, Value& result, Value* args) {
    if (method == engine.idToString) {
        result = Value::String(NewStaticString(engine, kStringClassText.data(),
                                               static_cast<std::uint32_t>(kStringClassText.size())));
    } else if (method == engine.idValueOf) {
        // The global is looked up by name at each call; the class keeps no reference to its own
        // class object.
        result = GlobalValue(engine, "String");
    } else if (method == names.fromCharCode) {
        result = StringFromCharCodes(engine, args);
    } else {
        return 0;
    }
    return 1;
}

Value FillTemplate(Engine& engine, const Value& self, const text::HtmlTemplate& html, Value* args) {
    std::u16string attribute;
    // The conversion is finished before the receiver's view is taken below, because it may run a
    // script that changes the string. A missing argument leaves the attribute empty.
    if (html.hasAttribute && ArgumentCount(args) >= 1) attribute = StringToWide(ToString(engine, args[1]));
    return StringFromWide(engine, text::FillHtmlTemplate(html, attribute, self.as.string->view()));
}

int InvokeString(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    const StringNames& names = NamesOf(cls);
    if (instance == nullptr) return InvokeClassObject(engine, names, method, result, args);
    const Value self = *static_cast<const Value*>(instance);
    // These two are answered ahead of the table, which does not list them. The result refers to
    // the receiver's own string record, not to a copy.
    if (method == engine.idToString || method == engine.idValueOf) {
        result = self;
        return 1;
    }
    const StringEntry* entry = FindEntry(names, method);
    if (entry == nullptr) return 0;
    result = entry->method != nullptr ? entry->method(engine, self, args) : FillTemplate(engine, self, entry->html, args);
    return 1;
}

// length reads the length in units; writes are accepted and ignored.
int PropertyString(Engine&, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell) {
    if (instance == nullptr || id != NamesOf(cls).length) return 0;
    // Any other mode leaves cell as it is but still reports the member as handled.
    if (mode == PROPERTY_GET) cell = Value::Integer(static_cast<const Value*>(instance)->as.string->length);
    return 1;
}

} // namespace

namespace {
// "length", then the methods; fromCharCode also answers on the class object.
void DescribeString(const NativeClass*, std::vector<MemberInfo>& out) {
    out.push_back(MemberInfo{kStringNames[0], MemberKind::ReadOnly, Receiver::Instance});
    for (std::string_view name : std::span(kStringNames).subspan(1)) {
        out.push_back(MemberInfo{name, MemberKind::Method, name == "fromCharCode" ? Receiver::Both : Receiver::Instance});
    }
}
} // namespace

void RegisterStringClass(Engine& engine) {
    // Allocated with malloc to match the std::free set as releaseUserData below; the two must
    // change together.
    auto* names = static_cast<StringNames*>(std::malloc(sizeof(StringNames)));
    if (names == nullptr) RaiseError(engine, "Out of memory");
    names->length = Intern(engine, kStringNames[0]);
    for (std::size_t i = 1; i < kStringNames.size(); ++i) {
        StringEntry& entry = names->entries[i - 1];
        entry.id = Intern(engine, kStringNames[i]);
        // A name without a function here is run as an HTML method, so each non-HTML name in
        // kStringNames needs its entry in the method table.
        entry.method = FindStringMethod(kStringNames[i]);
        entry.html = text::FindHtmlTemplate(kStringNames[i]).value_or(text::HtmlTemplate{});
    }
    names->fromCharCode = Intern(engine, "fromCharCode");
    NativeClass* cls = NewClass(engine);
    cls->userData = names;
    cls->releaseUserData = std::free;
    cls->call = CallString;
    cls->construct = ConstructString;
    cls->invoke = InvokeString;
    cls->property = PropertyString;
    // Makes this class answer for every value with the string tag; BindClassObject below adds the
    // global name.
    engine.tagClasses[TAG_STRING] = cls;
    cls->describe = DescribeString;
    BindClassObject(engine, "String", cls);
}

} // namespace lumox
