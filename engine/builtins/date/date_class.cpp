/*
 * Binds the Date operations to the engine: script arguments become DateArgument views, the
 * operation works on a plain double, and its result goes back as an integer or a new string. An
 * instance is one heap-allocated double, made by ConstructDate, changed in place by setters
 * through InvokeDate and freed by DestroyDate. The handlers share the DateContext that
 * RegisterDateClass stores on the class, so userData must be set before a call or method runs.
 */
#include "engine/builtins/date/date_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/date/date_construction.h"
#include "engine/builtins/date/date_methods.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace lumox {
namespace {

using date::DateArgument;

// The cast is unchecked: cls must be the class set up by RegisterDateClass, whose userData holds a
// DateContext.
const date::DateContext& ContextOf(const NativeClass* cls) {
    return *static_cast<const date::DateContext*>(cls->userData);
}

void ReleaseContext(void* userData) { delete static_cast<date::DateContext*>(userData); }

// The arguments of one call as the Date operations read them. Strings are converted to ANSI text
// held here for the duration of the call.
class CallArguments {
public:
    // Slot 0 holds the count, so the arguments start at args[1]; a count of zero or less gives an
    // empty view. For Date.UTC(2000, 1.5) the loop reads args[1] as Integer 2000 and args[2] as
    // Double 1.5.
    explicit CallArguments(const Value* args) {
        const std::int64_t count = ArgumentCount(args);
        const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
        texts_.reserve(size); // no reallocation: the arguments point into these strings
        arguments_.reserve(size);
        for (std::size_t i = 1; i <= size; ++i) arguments_.push_back(ArgumentOf(args[i]));
    }

    date::DateArguments view() const { return arguments_; }

private:
    DateArgument ArgumentOf(const Value& value) {
        switch (value.tag) {
        case TAG_INTEGER: return DateArgument::Integer(value.as.integer);
        case TAG_DOUBLE: return DateArgument::Double(value.as.real);
        // emplace_back returns the stored string, so the view refers to the copy in texts_ and not
        // to a temporary. Each argument adds at most one string, which keeps texts_ within its
        // reserved size.
        case TAG_STRING: return DateArgument::String(texts_.emplace_back(StringToAnsi(value)));
        default: return DateArgument::Other();
        }
    }

    std::vector<std::string> texts_;
    std::vector<DateArgument> arguments_;
};

Value ResultValue(Engine& engine, const date::DateResult& result) {
    if (result.kind == date::DateResult::Kind::Text) return TextValue(engine, result.text);
    return Value::Integer(result.integer);
}

void CallDate(Engine& engine, NativeClass* cls, void*, Value& result, Value*) {
    result = TextValue(engine, date::DateCallText(ContextOf(cls)));
}

void ConstructDate(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    // The temporary CallArguments lives until the end of this full expression, so its view and
    // texts stay valid throughout ConstructTimeValue.
    const double timeValue = date::ConstructTimeValue(CallArguments(args).view(), ContextOf(cls));
    double* instance = new (std::nothrow) double(timeValue);
    if (instance == nullptr) RaiseError(engine, "Out of memory");
    try {
        WrapInstance(engine, result, cls, instance);
    } catch (const RuntimeError&) { // no handle owns the instance yet
        delete instance;
        throw;
    }
}

// Returns 0 with result untouched when the name is no Date method, before any argument is
// converted.
int InvokeDate(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    const std::optional<date::DateMethod> found = date::FindDateMethod(SymbolName(engine, method));
    if (!found) return 0;
    const CallArguments arguments(args);
    if (instance == nullptr) {
        // A null instance means the class object, which has no time value; methods that need one
        // give no answer and end in 0.
        const std::optional<date::DateResult> answer =
            date::InvokeDateClassMethod(*found, arguments.view(), ContextOf(cls));
        if (!answer) return 0;
        result = ResultValue(engine, *answer);
        return 1;
    }
    // Bound by reference so that setters write into the instance's own double: setTime(0) leaves 0
    // there for the next getter.
    double& timeValue = *static_cast<double*>(instance);
    result = ResultValue(engine, date::InvokeDateMethod(*found, timeValue, arguments.view(), ContextOf(cls)));
    return 1;
}

// Dates have no properties of their own; answering none lets scripts keep theirs on instances
// and, through the class object, on the class prototype.
int DateProperty(Engine&, NativeClass*, void*, SymbolId, int, Value&) { return 0; }

void DestroyDate(NativeClass*, void* instance) { delete static_cast<double*>(instance); }

// parse and UTC answer on the class object too.
void DescribeDate(const NativeClass*, std::vector<MemberInfo>& out) {
    // toString and valueOf are answered by InvokeDate but are not in the name table, so they are
    // not listed here.
    for (std::string_view name : date::DateNameTable()) {
        const bool classMember = name == "parse" || name == "UTC";
        out.push_back(MemberInfo{name, MemberKind::Method, classMember ? Receiver::Both : Receiver::Instance});
    }
}

} // namespace

// The class check must come first, since as.native may be read only once the value is known to be
// a Date; the null test then excludes the class object.
std::optional<double> DateTimeValue(Engine& engine, const Value& value) {
    if (!IsInstanceOf(engine, value, "Date") || value.as.native->instance == nullptr) return std::nullopt;
    return *static_cast<const double*>(value.as.native->instance);
}

void RegisterDateClass(Engine& engine) {
    for (std::string_view name : date::DateNameTable()) Intern(engine, name);
    NativeClass* cls = NewClass(engine);
    auto* context = new (std::nothrow) date::DateContext(date::SystemDateContext());
    if (context == nullptr) RaiseError(engine, "Out of memory");
    // From here the class holds the context, and releaseUserData is the matching delete for the
    // new above.
    cls->userData = context;
    cls->releaseUserData = ReleaseContext;
    cls->call = CallDate;
    cls->invoke = InvokeDate;
    cls->property = DateProperty;
    cls->construct = ConstructDate;
    cls->destroy = DestroyDate;
    cls->describe = DescribeDate;
    BindClassObject(engine, "Date", cls);
}

} // namespace lumox
