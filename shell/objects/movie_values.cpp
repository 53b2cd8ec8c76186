#include "shell/objects/movie_values.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/arguments.h"
#include "engine/conversions/conversions.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "shell/objects/movie_text.h"

#include <windows.h>

#include <string>

namespace lumox::objects {
namespace {

// getArray's length rule: a longer or negative length is no length.
constexpr std::int32_t kLongestMovieArray = 5001;

std::u16string_view Utf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Joined(std::wstring_view path, std::wstring_view name) {
    std::wstring joined(path);
    joined += L'.';
    joined += name;
    return joined;
}

} // namespace

Value WideText(Engine& engine, std::wstring_view text) { return StringFromWide(engine, Utf16(text)); }

std::wstring ControlText(const Value& string) {
    const std::u16string text = StringToWide(string);
    return std::wstring(text.begin(), text.end());
}

std::u16string WideText(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                            reinterpret_cast<wchar_t*>(wide.data()), length);
    return wide;
}

Value MovieTextValue(Engine& engine, std::wstring_view text) {
    const MovieText read = ReadMovieText(Utf16(text));
    switch (read.kind) {
    case MovieText::Kind::True: return Value::Boolean(true);
    case MovieText::Kind::False: return Value::Boolean(false);
    case MovieText::Kind::Undefined: return Value::Undefined();
    case MovieText::Kind::Integer: return Value::Integer(read.integer);
    case MovieText::Kind::Double: return Value::Number(read.number);
    case MovieText::Kind::Text: break;
    }
    return WideText(engine, text);
}

Value MovieArray(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view name) {
    ArrayRecord* array = NewArray(engine);
    const Value result = Value::Array(array);
    const auto length = control.GetVariable(Joined(name, L"length"));
    const MovieText counted = length.ok() ? ReadMovieText(Utf16(length.value)) : MovieText{};
    if (counted.kind == MovieText::Kind::Integer && counted.integer >= 0 && counted.integer < kLongestMovieArray) {
        for (std::int32_t i = 0; i < counted.integer; ++i) {
            const auto element = control.GetVariable(Joined(name, std::to_wstring(i)));
            if (!element.ok()) continue;
            const Value value = MovieTextValue(engine, element.value);
            if (value.tag != TAG_UNDEFINED) ArrayPut(engine, array, static_cast<std::uint64_t>(i), value);
        }
        array->length = static_cast<std::uint64_t>(counted.integer);
        return result;
    }
    const auto whole = control.GetVariable(name);
    if (!whole.ok()) return result;
    std::uint64_t index = 0;
    std::size_t start = 0;
    const std::wstring& text = whole.value;
    while (start <= text.size()) {
        std::size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos) comma = text.size();
        if (comma > start) ArrayPut(engine, array, index++, WideText(engine, std::wstring_view(text).substr(start, comma - start)));
        start = comma + 1;
    }
    return result;
}

void PutMovieArray(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view name, ArrayRecord* array) {
    const std::uint64_t length = array->length;
    for (std::uint64_t i = 0; i < length; ++i) {
        Value element;
        ArrayGet(array, i, element);
        control.SetVariable(Joined(name, std::to_wstring(i)), ControlText(ToString(engine, element)));
    }
}

Value MovieObject(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view path, const Value* args) {
    ScriptObject* object = NewObject(engine);
    const Value result = Value::Object(object);
    const auto read = [&](const Value& name) {
        if (name.tag != TAG_STRING) return;
        const auto text = control.GetVariable(Joined(path, ControlText(name)));
        if (text.ok()) ObjectPutByKey(engine, object, name, MovieTextValue(engine, text.value));
    };
    for (std::int64_t i = 2; i <= ArgumentCount(args); ++i) {
        const Value& argument = args[i];
        if (argument.tag == TAG_STRING) {
            read(argument);
        } else if (argument.tag == TAG_ARRAY) {
            for (std::uint64_t k = 0; k < argument.as.array->length; ++k) {
                Value element;
                if (ArrayGet(argument.as.array, k, element)) read(element);
            }
        }
    }
    return result;
}

void PutMovieObject(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view path,
                    ScriptObject* object) {
    Value name;
    for (std::uint32_t i = 0; ObjectEnumName(engine, object, i, name); ++i) {
        Value value;
        if (!ObjectGetByKey(engine, object, name, value)) continue;
        switch (value.tag) {
        case TAG_STRING:
        case TAG_BOOLEAN:
        case TAG_INTEGER:
        case TAG_DOUBLE:
        case TAG_NAN:
        case TAG_ARRAY:
            control.SetVariable(Joined(path, ControlText(name)), ControlText(ToString(engine, value)));
            break;
        default: break;
        }
    }
}

} // namespace lumox::objects
