/*
 * Exposes the URI coding operations to scripts as four global functions. Each handler only picks a
 * coding operation and a character set; RunCoding does the shared work of fetching the argument,
 * coding it, warning on failure and storing the result.
 */
#include "engine/builtins/globals/uri_functions.h"

#include "engine/builtins/corelib/argument_text.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/globals/uri_coding.h"
#include "engine/core/warning.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

#include <optional>
#include <string>

namespace lumox::corelib {

namespace {

constexpr std::string_view kInvalidUri = "Invalid URI string";

using UriCoding = std::optional<std::u16string> (*)(std::u16string_view, std::u16string_view);

// The set means opposite things to the two operations: encoding copies its characters unescaped,
// decoding leaves their escapes as written. With kUriReserved, "%2F%41" decodes to "%2FA".
void RunCoding(Engine& engine, Value& result, const Value* args, UriCoding coding, std::u16string_view set) {
    result = Value::Undefined();
    const Value* text = ArgumentAt(args, 1);
    if (text == nullptr) return;
    const std::optional<std::u16string> coded = coding(ArgumentText(engine, *text), set);
    // Tests for a missing result, not an empty one: an empty coded string is a success. On failure
    // result keeps the undefined set at the top.
    if (!coded) {
        Warn(engine, kInvalidUri);
        return;
    }
    result = StringFromWide(engine, *coded);
}

void DecodeUriFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    RunCoding(engine, result, args, DecodeUri, kUriReserved);
}
void EncodeUriFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    RunCoding(engine, result, args, EncodeUri, kUriUnescaped);
}
void DecodeUriComponentFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    RunCoding(engine, result, args, DecodeUri, u"");
}
// Uses the narrower set, so "/" becomes "%2F" here but is copied by EncodeUriFunction.
void EncodeUriComponentFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    RunCoding(engine, result, args, EncodeUri, kUriUnreserved);
}

} // namespace

void RegisterUriFunctions(Engine& engine) {
    BindGlobalFunction(engine, "decodeURI", DecodeUriFunction);
    BindGlobalFunction(engine, "encodeURI", EncodeUriFunction);
    BindGlobalFunction(engine, "decodeURIComponent", DecodeUriComponentFunction);
    BindGlobalFunction(engine, "encodeURIComponent", EncodeUriComponentFunction);
}

} // namespace lumox::corelib
