/*
 * Provides number parsing, number tests, percent coding and tracing to scripts as global
 * functions. Each handler fetches its arguments by position from 1, where a null pointer means the
 * argument is missing, converts them with the engine's conversions and writes its answer to
 * result. RegisterGlobalFunctions stores the two constants directly in the global cells and binds
 * the handlers by name.
 */
#include "engine/builtins/globals/global_functions.h"

#include "engine/builtins/corelib/argument_text.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/globals/escape_coding.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/digit_parser.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace lumox::corelib {

namespace {

// The radix argument of parseInt: an integer as it is, anything else through ToInt32. Values
// beyond int become -1, which the digit parser reads as no digits at all.
int RadixArgument(Engine& engine, const Value& radix) {
    if (radix.tag != TAG_INTEGER) return ToInt32(engine, radix);
    // The range test has to precede the cast: 4294967306, for example, could otherwise narrow to
    // 10 and pass as a decimal radix.
    if (radix.as.integer < INT_MIN || radix.as.integer > INT_MAX) return -1;
    return static_cast<int>(radix.as.integer);
}

// A missing radix is passed on as 0, the same as an explicit 0. The digit parser decides whether
// the number comes back as an integer or a double; finding no digits gives NaN.
void ParseInt(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* text = ArgumentAt(args, 1);
    if (text == nullptr) {
        result = Value::NaN();
        return;
    }
    const Value* radix = ArgumentAt(args, 2);
    const std::u16string units = ArgumentText(engine, *text);
    const DigitParse parse = ParseDigits(units, radix != nullptr ? RadixArgument(engine, *radix) : 0);
    switch (parse.kind) {
    case DigitParse::Kind::Integer: result = Value::Integer(parse.integer); break;
    case DigitParse::Kind::Double: result = Value::Number(parse.real); break;
    case DigitParse::Kind::None: result = Value::NaN(); break;
    }
}

// Relies on ToNumber for the whole conversion. An integer result is rebuilt as a double, so 5
// becomes 5.0, while other results, NaN included, pass through unchanged.
void ParseFloat(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* text = ArgumentAt(args, 1);
    if (text == nullptr) {
        result = Value::NaN();
        return;
    }
    const Value number = ToNumber(engine, *text);
    result = number.tag == TAG_INTEGER ? Value::Number(static_cast<double>(number.as.integer)) : number;
}

// NaN has a tag of its own, so values that are already numbers are decided by tag alone, without a
// conversion. Other values go through ToNumber first. A missing argument gives undefined, not
// true.
void IsNaN(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    if (x == nullptr) {
        result = Value::Undefined();
        return;
    }
    if (x->tag == TAG_INTEGER || x->tag == TAG_DOUBLE || x->tag == TAG_NAN) {
        result = Value::Boolean(x->tag == TAG_NAN);
        return;
    }
    result = Value::Boolean(ToNumber(engine, *x).tag == TAG_NAN);
}

void IsFinite(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    if (x == nullptr) {
        result = Value::Undefined();
        return;
    }
    // Integers are finite by tag. A double may hold an infinity and needs isfinite, and as.real is
    // read only once the tag confirms a double. A NaN tag matches neither test and gives false.
    const Value number = ToNumber(engine, *x);
    result = Value::Boolean(number.tag == TAG_INTEGER || (number.tag == TAG_DOUBLE && std::isfinite(number.as.real)));
}

// A missing argument gives an empty string here, whereas UnescapeFunction gives undefined.
void EscapeFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* text = ArgumentAt(args, 1);
    result = StringFromWide(engine, text != nullptr ? Escape(ArgumentText(engine, *text)) : std::u16string());
}

void UnescapeFunction(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* text = ArgumentAt(args, 1);
    result = text != nullptr ? StringFromWide(engine, Unescape(ArgumentText(engine, *text))) : Value::Undefined();
}

// The ANSI text of each argument one after the other, as "%s" writes it (up to a NUL), then the
// sink's line end.
void Trace(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    // Without a sink the arguments are not even converted to text. With a sink and no arguments,
    // an empty line is still written.
    if (engine.traceSink == nullptr) return;
    std::string line;
    for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) {
        const std::string text = StringToAnsi(ToString(engine, args[i]));
        // Going through c_str() is what cuts the text at its first NUL; appending the string
        // itself would carry the bytes after it along.
        line.append(text.c_str());
    }
    engine.traceSink->write(line);
}

// The interned id of the name selects the cell, and a value already there is overwritten.
void SetGlobal(Engine& engine, std::string_view name, const Value& value) {
    engine.globals.cells[Intern(engine, name)] = value;
}

} // namespace

void RegisterGlobalFunctions(Engine& engine) {
    SetGlobal(engine, "NaN", Value::NaN());
    SetGlobal(engine, "Infinity", Value::Number(std::numeric_limits<double>::infinity()));
    BindGlobalFunction(engine, "parseInt", ParseInt);
    BindGlobalFunction(engine, "parseFloat", ParseFloat);
    BindGlobalFunction(engine, "escape", EscapeFunction);
    BindGlobalFunction(engine, "unescape", UnescapeFunction);
    BindGlobalFunction(engine, "isNaN", IsNaN);
    BindGlobalFunction(engine, "isFinite", IsFinite);
    BindGlobalFunction(engine, "trace", Trace);
}

} // namespace lumox::corelib
