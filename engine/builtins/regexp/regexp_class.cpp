/*
 * Connects the RegExp core to the engine: one native class whose callbacks construct, call,
 * invoke, read, mark and destroy RegExp objects, plus entry points that search a text with a
 * regexp value. The class and its instances share one RegExpState, so a search made through one
 * object changes what the match properties report on the others. Searches that record first put
 * their text in the last input, then let the core fill the match record, and only then build
 * engine values from the results. RegisterRegExpClass has to run first, because the callbacks
 * reach the state through the class's user data.
 */
#include "engine/builtins/regexp/regexp_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/array/string_array.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/regexp/regexp_names.h"
#include "engine/builtins/regexp/string_searches.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/pins/pin.h"
#include "engine/platform/code_page.h"
#include "engine/properties/property_access.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <cstdlib>
#include <new>
#include <optional>

namespace lumox {
namespace {

using regexp::RegExp;
using regexp::RegExpName;

// One per engine: the interned names, the last input and the match record shared by every
// RegExp object. The last input is held by a pin, so it survives collections even when no
// RegExp object is alive; the class's mark slot marks it as well.
struct RegExpState {
    // Indexed by the numeric value of RegExpName, so kRegExpNames and that enum must keep the same
    // order.
    SymbolId names[regexp::kRegExpNames.size()];
    Pin* lastInput;
    // Holds positions, not text: a pair means something only together with the string in
    // lastInput, so the two have to be updated together.
    regexp::MatchRecord record;
};

// Declared early because IsRegExpClass compares against its address.
void ConstructRegExp(Engine& engine, NativeClass* cls, Value* args, Value& result);

RegExpState& StateOf(NativeClass* cls) { return *static_cast<RegExpState*>(cls->userData); }

// The construct callback serves as the class's identity: a class counts as RegExp exactly when it
// has this function installed, whatever name it is bound to.
bool IsRegExpClass(const NativeClass* cls) { return cls != nullptr && cls->construct == ConstructRegExp; }

NativeClass* GlobalRegExpClass(Engine& engine) {
    // Global cells are indexed by symbol id. A script can rebind the name, hence the check of tag
    // and class before the class is used.
    const Value& global = engine.globals.cells[Intern(engine, "RegExp")];
    if (global.tag != TAG_NATIVE || !IsRegExpClass(global.as.native->cls)) return nullptr;
    return global.as.native->cls;
}

// The core throws only std::bad_alloc; the engine reports it as its one runtime error.
template <class Body>
auto Guarded(Engine& engine, Body&& body) -> decltype(body()) {
    // Only the core's work belongs in body. The catch branch yields no value, so callers depend on
    // RaiseError not coming back here.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

void WarnCompileFailure(Engine& engine, const std::u16string& warning) { Warn(engine, WideToAnsi(warning)); }

Value StoredInput(const RegExpState& state) { return state.lastInput->value; }
void StoreInput(RegExpState& state, const Value& text) { state.lastInput->value = text; }

// The view points into the engine string itself and is good only while that string stays
// unchanged, so it is taken anew for each read rather than kept.
std::optional<std::u16string_view> InputText(const RegExpState& state) {
    const Value input = StoredInput(state);
    if (input.tag != TAG_STRING) return std::nullopt;
    return input.as.string->view();
}

// A string value of text that the last input can hold: a copy, since a script may change the
// searched string in place afterwards.
Value CopyOfText(Engine& engine, std::u16string_view text) { return StringFromWide(engine, text); }

// Keeps null apart from an empty text: nullopt gives null, while a text of length zero still gives
// a string.
Value StringValue(Engine& engine, const std::optional<std::u16string>& text) {
    return text ? StringFromWide(engine, *text) : Value::Null();
}

// The text exec, test and the call search: the argument (stored as the last input), or without
// one the last input itself (stored again only by the call form).
Value SearchedText(Engine& engine, RegExpState& state, Value* args, bool storeWithoutArgument) {
    if (ArgumentCount(args) >= 1) {
        // A string argument is used as the same value, without a copy, unlike the String method
        // searches below. Other types are converted first, so the last input set here is the
        // converted text.
        const Value text = args[1].tag == TAG_STRING ? args[1] : ToString(engine, args[1]);
        StoreInput(state, text);
        return text;
    }
    const Value input = StoredInput(state);
    const Value text = input.tag == TAG_STRING ? input : ToString(engine, input);
    // With exec() or test() on a fresh engine, the text searched is the conversion of undefined,
    // yet the last input stays undefined. The call form re() stores the converted text instead.
    if (storeWithoutArgument) StoreInput(state, text);
    return text;
}

// The match array: the matched texts, with "index" and "input" in its property object.
Value MatchArray(Engine& engine, const RegExpState& state, const std::vector<std::u16string>& elements,
                 std::int32_t index) {
    // The elements are already separate strings, so building the array doesn't depend on the
    // searched text. The "input" property is taken from the state, so the last input must be
    // stored before this is called.
    Value array = NewStringArray(engine, elements);
    ScriptObject* properties = PropertyObjectOf(engine, array, true);
    ObjectPut(engine, properties, Intern(engine, "index"), Value::Integer(index));
    ObjectPut(engine, properties, Intern(engine, "input"), StoredInput(state));
    return array;
}

void Exec(Engine& engine, RegExpState& state, RegExp& re, Value* args, bool callForm, Value& result) {
    // Choosing the text comes first because it may replace the last input, and the positions that
    // re.Exec records refer to this text. The replacement stands even when nothing matches and the
    // result is null.
    const Value text = SearchedText(engine, state, args, callForm);
    std::optional<regexp::ExecResult> match =
        Guarded(engine, [&] { return re.Exec(state.record, text.as.string->view()); });
    result = match ? MatchArray(engine, state, match->elements, match->index) : Value::Null();
}

void Compile(Engine& engine, RegExp& re, Value* args, Value& result) {
    // Set up front so that compile() without arguments returns false, with no warning and with the
    // object untouched.
    result = Value::Boolean(false);
    const std::int64_t count = ArgumentCount(args);
    if (count < 1) return;
    const std::u16string pattern = StringToWide(ToString(engine, args[1]));
    // Leaving out the second argument means no flags, not the object's present ones. With "gi" the
    // flags are 1 | 2 = 3.
    const regexp::Flags flags = count >= 2 ? regexp::ParseFlags(StringToWide(ToString(engine, args[2]))) : 0;
    std::u16string warning;
    // Works on the existing object, so every script reference to it sees the new pattern. Neither
    // the match record nor the last input is passed, so both still describe the previous search.
    const bool compiled = Guarded(engine, [&] { return re.Recompile(pattern, flags, warning); });
    if (!compiled) WarnCompileFailure(engine, warning);
    result = Value::Boolean(compiled);
}

// A missing argument and one that is not a string both give an empty view; nothing is converted
// here.
std::u16string_view ArgumentTextOrEmpty(const Value* args, std::int64_t i) {
    const Value* value = ArgumentAt(args, i);
    return value != nullptr && value->tag == TAG_STRING ? value->as.string->view() : std::u16string_view{};
}

void NewRegExpOfClass(Engine& engine, NativeClass* cls, std::u16string_view pattern, regexp::Flags flags,
                      Value& result) {
    // Null is the result on failure too: the early return below leaves it in place after the
    // warning.
    result = Value::Null();
    regexp::CreateResult created = Guarded(engine, [&] { return RegExp::Create(pattern, flags); });
    if (created.regexp == nullptr) {
        WarnCompileFailure(engine, created.warning);
        return;
    }
    // release() hands ownership to the wrapped instance, which DestroyRegExp later deletes. Until
    // this point the smart pointer frees the object on return.
    WrapInstance(engine, result, cls, created.regexp.release());
}

void ConstructRegExp(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    // Unlike compile, construction does not convert its arguments: new RegExp(5) gets an empty
    // pattern, whereas re.compile(5) gets the text of 5.
    const std::u16string pattern(ArgumentTextOrEmpty(args, 1));
    const regexp::Flags flags = regexp::ParseFlags(ArgumentTextOrEmpty(args, 2));
    NewRegExpOfClass(engine, cls, pattern, flags, result);
}

void CallRegExp(Engine& engine, NativeClass* cls, void* instance, Value& result, Value* args) {
    // No instance means the class object itself was called, so RegExp(p, f) does the same as new
    // RegExp(p, f).
    if (instance == nullptr) {
        ConstructRegExp(engine, cls, args, result);
        return;
    }
    Exec(engine, StateOf(cls), *static_cast<RegExp*>(instance), args, true, result);
}

// Returns 1 when the method was handled and 0 when the name is not a method for this receiver.
int InvokeRegExp(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    RegExpState& state = StateOf(cls);
    // Tested before the instance check because toString is the one method that the class object
    // answers as well.
    if (method == engine.idToString) {
        if (instance == nullptr) {
            result = Value::String(NewStaticString(engine, regexp::kClassToString.data(),
                                                   static_cast<std::uint32_t>(regexp::kClassToString.size())));
        } else {
            result = StringFromWide(engine, static_cast<RegExp*>(instance)->ToString());
        }
        return 1;
    }
    if (instance == nullptr) return 0;
    RegExp& re = *static_cast<RegExp*>(instance);
    auto is = [&](RegExpName name) { return method == state.names[static_cast<std::size_t>(name)]; };
    if (is(RegExpName::kExec)) {
        Exec(engine, state, re, args, false, result);
    } else if (is(RegExpName::kTest)) {
        // Updates the last input and the record just as exec does, but returns only whether there
        // was a match and builds no array.
        const Value text = SearchedText(engine, state, args, false);
        result = Value::Boolean(Guarded(engine, [&] { return re.Test(state.record, text.as.string->view()); }));
    } else if (is(RegExpName::kCompile)) {
        Compile(engine, re, args, result);
    } else {
        return 0;
    }
    return 1;
}

// The names of the match record, answered on the class object and on instances.
std::optional<regexp::MatchProperty> MatchPropertyOf(RegExpName name) {
    using regexp::MatchProperty;
    // Spelled out case by case so that the two enums need not share numbering. Names outside the
    // match record give nullopt, which sends ReadProperty on to its other cases.
    switch (name) {
    case RegExpName::k1: return MatchProperty::kGroup1;
    case RegExpName::k2: return MatchProperty::kGroup2;
    case RegExpName::k3: return MatchProperty::kGroup3;
    case RegExpName::k4: return MatchProperty::kGroup4;
    case RegExpName::k5: return MatchProperty::kGroup5;
    case RegExpName::k6: return MatchProperty::kGroup6;
    case RegExpName::k7: return MatchProperty::kGroup7;
    case RegExpName::k8: return MatchProperty::kGroup8;
    case RegExpName::k9: return MatchProperty::kGroup9;
    case RegExpName::kLastMatch: return MatchProperty::kLastMatch;
    case RegExpName::kLastParen: return MatchProperty::kLastParen;
    case RegExpName::kLeftContext: return MatchProperty::kLeftContext;
    case RegExpName::kRightContext: return MatchProperty::kRightContext;
    default: return std::nullopt;
    }
}

// Compares interned ids, so no text is compared; the index found is the enum value.
std::optional<RegExpName> NameOf(const RegExpState& state, SymbolId id) {
    for (std::size_t i = 0; i < regexp::kRegExpNames.size(); ++i) {
        if (state.names[i] == id) return static_cast<RegExpName>(i);
    }
    return std::nullopt;
}

// Reads a property; false when the name is not answered on this receiver.
bool ReadProperty(Engine& engine, RegExpState& state, const RegExp* re, RegExpName name, Value& cell) {
    if (std::optional<regexp::MatchProperty> property = MatchPropertyOf(name)) {
        // The core returns its own copy of the text, so the engine string is created after the
        // view of the last input is no longer needed.
        cell = StringValue(engine, Guarded(engine, [&] {
                               return regexp::ReadMatchProperty(state.record, InputText(state), *property);
                           }));
        return true;
    }
    switch (name) {
    case RegExpName::kUnderscore:
    case RegExpName::kInput: cell = StoredInput(state); return true;
    // The class object has no flags of its own: RegExp.multiline reads false.
    case RegExpName::kMultiline: cell = Value::Boolean(re != nullptr && re->multiline()); return true;
    default: break;
    }
    // Everything below needs an object: RegExp.source on the class object ends here and is
    // reported as not answered.
    if (re == nullptr) return false;
    switch (name) {
    case RegExpName::kGlobal: cell = Value::Boolean(re->global()); return true;
    case RegExpName::kIgnoreCase: cell = Value::Boolean(re->ignoreCase()); return true;
    case RegExpName::kLastIndex: cell = Value::Integer(re->lastIndex()); return true;
    case RegExpName::kSource: cell = StringFromWide(engine, re->source()); return true;
    default: return false;
    }
}

int PropertyRegExp(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell) {
    RegExpState& state = StateOf(cls);
    const std::optional<RegExpName> name = NameOf(state, id);
    if (!name) return 0;
    RegExp* re = static_cast<RegExp*>(instance);
    // An instance is null when the class object is the receiver; ReadProperty copes with that.
    if (mode == PROPERTY_GET) return ReadProperty(engine, state, re, *name, cell) ? 1 : 0;
    // Writes: lastIndex of an instance takes integers; the other names are read-only.
    Value ignored;
    // The read is made only to learn whether this receiver answers the name; its value is dropped.
    // It also guarantees that re is not null below, since lastIndex is refused without an
    // instance.
    if (!ReadProperty(engine, state, re, *name, ignored)) return 0;
    // Stores of other types, and stores to read-only names, change nothing but still return 1, so
    // they count as handled.
    if (*name == RegExpName::kLastIndex && cell.tag == TAG_INTEGER) {
        re->setLastIndex(static_cast<std::uint32_t>(cell.as.integer));
    }
    return 1;
}

// The match properties, $_, input and multiline answer on the class object too; lastIndex is the
// one that takes stores.
void DescribeRegExp(const NativeClass*, std::vector<MemberInfo>& out) {
    for (std::size_t i = 0; i < regexp::kRegExpNames.size(); ++i) {
        const auto name = static_cast<RegExpName>(i);
        MemberInfo info{regexp::kRegExpNames[i], MemberKind::ReadOnly, Receiver::Instance};
        // These two comparisons rely on the order of RegExpName: names up to kRightContext answer
        // on both receivers, and those from kCompile on are methods. A new name must be placed in
        // the matching range.
        if (name <= RegExpName::kRightContext) info.receiver = Receiver::Both;
        if (name == RegExpName::kLastIndex) info.kind = MemberKind::ReadWrite;
        if (name >= RegExpName::kCompile) info.kind = MemberKind::Method;
        out.push_back(info);
    }
}

void DestroyRegExp(NativeClass*, void* instance) { delete static_cast<RegExp*>(instance); }

// Ignores the instance, since the value to mark is shared by the whole class. It reads through the
// pin, so lastInput must be set before this callback can run.
void MarkRegExp(Engine& engine, NativeClass* cls, void*) { MarkValue(engine, StoredInput(StateOf(cls))); }

// Pairs with the calloc in RegisterRegExpClass. No destructor runs, so RegExpState must not gain
// members that own memory.
void ReleaseState(void* userData) {
    // The pin belongs to the engine's pin list, which frees it with the engine.
    std::free(userData);
}

// The flag byte is passed on unchanged, because its bits are those of regexp::Flags: 5 is global
// and multiline.
bool RegExpConstant(Engine& engine, std::u16string_view pattern, std::uint8_t flags, Value& out) {
    NewRegExp(engine, pattern, flags, out);
    return true;  // a pattern that does not compile loads as null
}

} // namespace

void NewRegExp(Engine& engine, std::u16string_view pattern, regexp::Flags flags, Value& result) {
    result = Value::Null();
    // If the global no longer holds a RegExp class, the result stays null and no warning is given.
    if (NativeClass* cls = GlobalRegExpClass(engine)) NewRegExpOfClass(engine, cls, pattern, flags, result);
}

regexp::RegExp* RegExpOf(const Value& value) {
    // The class object passes this test too, but its instance is null, so it also yields null.
    if (value.tag != TAG_NATIVE || !IsRegExpClass(value.as.native->cls)) return nullptr;
    return static_cast<RegExp*>(value.as.native->instance);
}

void RegExpMatch(Engine& engine, std::u16string_view text, const Value& regexpValue, Value& result) {
    // Neither the tag nor the instance is checked here or in the three searches below; callers
    // must have tested the value with RegExpOf.
    RegExpState& state = StateOf(regexpValue.as.native->cls);
    RegExp& re = *RegExpOf(regexpValue);
    // Stored before the search because MatchArray reads "input" from the state and the recorded
    // positions are later applied to this copy. The search itself runs on the caller's text, which
    // has equal content.
    StoreInput(state, CopyOfText(engine, text));
    regexp::StringMatchResult match = Guarded(engine, [&] { return regexp::StringMatch(re, state.record, text); });
    if (match.isNull) {
        result = Value::Null();
    } else if (match.index) {
        result = MatchArray(engine, state, match.elements, *match.index);
    } else {
        // Without an index the result is a plain array that has neither "index" nor "input".
        result = NewStringArray(engine, match.elements);
    }
}

void RegExpReplace(Engine& engine, std::u16string_view text, const Value& regexpValue,
                   std::u16string_view replacement, Value& result) {
    RegExpState& state = StateOf(regexpValue.as.native->cls);
    RegExp& re = *RegExpOf(regexpValue);
    StoreInput(state, CopyOfText(engine, text));
    // The whole replaced text is built in the core's own string first; the engine string is made
    // once, at the end.
    const std::u16string replaced =
        Guarded(engine, [&] { return regexp::StringReplace(re, state.record, text, replacement); });
    result = StringFromWide(engine, replaced);
}

void RegExpSearch(Engine& engine, std::u16string_view text, const Value& regexpValue, Value& result) {
    RegExpState& state = StateOf(regexpValue.as.native->cls);
    RegExp& re = *RegExpOf(regexpValue);
    StoreInput(state, CopyOfText(engine, text));
    // The result is an integer in every case, but the last input and the record change as they do
    // for match.
    result = Value::Integer(Guarded(engine, [&] { return regexp::StringSearch(re, state.record, text); }));
}

void RegExpSplit(Engine& engine, std::u16string_view text, const Value& regexpValue, std::uint32_t limit,
                 Value& result) {
    // Split takes the object as const and receives no record, so RegExp.lastMatch and the last
    // input still describe the search before it.
    const RegExp& re = *RegExpOf(regexpValue);
    result = NewStringArray(engine, Guarded(engine, [&] { return regexp::StringSplit(re, text, limit); }));
}

void RegisterRegExpClass(Engine& engine) {
    // Zeroed raw memory, so the record is constructed in place below while the names and the pin
    // pointer are simply assigned.
    auto* state = static_cast<RegExpState*>(std::calloc(1, sizeof(RegExpState)));
    if (state == nullptr) RaiseError(engine, "Out of memory");
    new (&state->record) regexp::MatchRecord();
    // Starts with every pair not set, so match properties read before the first search find no
    // positions.
    state->record.Clear();
    for (std::size_t i = 0; i < regexp::kRegExpNames.size(); ++i) {
        state->names[i] = Intern(engine, regexp::kRegExpNames[i]);
    }
    NativeClass* cls = NewClass(engine);
    cls->userData = state;
    cls->releaseUserData = ReleaseState;
    // Must come before cls->mark is installed, because MarkRegExp dereferences this pin.
    state->lastInput = PinValue(engine, Value::Undefined());
    cls->call = CallRegExp;
    cls->invoke = InvokeRegExp;
    cls->property = PropertyRegExp;
    cls->construct = ConstructRegExp;
    cls->destroy = DestroyRegExp;
    cls->mark = MarkRegExp;
    cls->describe = DescribeRegExp;
    BindClassObject(engine, "RegExp", cls);
    // Lets the module loader create regexp constants without knowing this class; they go through
    // the global looked up at that moment.
    engine.modules.regExpFactory = RegExpConstant;
}

} // namespace lumox
