/*
 * Carries commands and XML requests from the movie into a script engine, and calls from scripts
 * back out to the movie through the host. The engine is created when a script is first run or a
 * movie function registered; plain calls to globals do nothing without it. Arguments travel as
 * cells with the count's place first, and answers are read from engine.lastResult right after a
 * successful call. The movie names native objects by numbers from references_, which are turned
 * back into natives before a call. CallScope objects hold off destruction of the engine, so code
 * below them may keep using it.
 */
#include "shell/bridge/bridge.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/pins/pin.h"
#include "engine/platform/code_page.h"
#include "engine/properties/property_access.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "shell/bridge/command_name.h"
#include "shell/bridge/flash_request.h"
#include "shell/bridge/value_decoder.h"
#include "shell/bridge/value_encoder.h"

#include <cstdio>

namespace lumox::bridge {
namespace {

// lumox_call2 spreads an array into arguments; longer arrays than the value stack could take are
// refused rather than sized by the movie's claim.
constexpr std::uint64_t kMaxSpreadArguments = 1024;

const std::u16string kUndefinedAnswer = u"<undefined/>";

std::string ansi(std::u16string_view text) { return WideToAnsi(text); }

// Copies the characters, so the text stays usable whatever later script calls do to the engine's
// own string.
bool textOf(const Value& value, std::u16string& out) {
    if (value.tag != TAG_STRING) return false;
    out = std::u16string(value.as.string->view());
    return true;
}

// Letters, digits, '_' and '$', not starting with a digit: the names that go into generated
// handler text and become globals.
bool isIdentifier(std::u16string_view name) {
    // Quotes, brackets and dots fail the test, so a name cannot close the string or the function
    // header it is pasted into: "onClick" and "$a1" pass, "1a" and "a.b" do not.
    if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) return false;
    for (char16_t c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'$';
        if (!ok) return false;
    }
    return true;
}

// Returns the cell itself, not a copy, so callers can both test a global and assign it.
Value& globalCell(Engine& engine, std::string_view name) {
    const SymbolId id = Intern(engine, name);
    return engine.globals.cells[id];
}

// The callable behind every movie function: its instance is the function's name.
void callMovieFunctionSlot(Engine&, NativeClass* cls, void* instance, Value& result, Value* args) {
    // Set first so that the early return answers undefined. The instance is null when the class
    // object itself is called, because newPinnedClass wraps it without one.
    result = Value::Undefined();
    if (instance == nullptr) return;
    auto* bridge = static_cast<Bridge*>(cls->userData);
    const auto count = static_cast<std::uint32_t>(args[0].as.integer);
    result = bridge->callMovieFunction(*static_cast<std::u16string*>(instance), args + 1, count);
}

// Frees the name allocated in registerMovieFunction; the wrapped callable owns it.
void destroyMovieFunction(NativeClass*, void* instance) { delete static_cast<std::u16string*>(instance); }

// Appends the elements 0 .. length-1 of an array, or of an arguments object (positions and a
// `length`), to cells; false for anything else or a length past kMaxSpreadArguments.
bool spreadInto(Engine& engine, const Value& list, std::vector<Value>& cells) {
    if (list.tag == TAG_ARRAY) {
        const ArrayRecord* array = list.as.array;
        // Checked before the first element is copied, so a refused list leaves cells as it was:
        // 1024 elements pass, 1025 do not.
        if (array->length > kMaxSpreadArguments) return false;
        for (std::uint64_t i = 0; i < array->length; ++i) {
            Value element;
            ArrayGet(array, i, element);
            cells.push_back(element);
        }
        return true;
    }
    if (list.tag != TAG_OBJECT) return false;
    Value length;
    // The length comes from an ordinary property that a script can set, so its type and sign are
    // checked before the cast to unsigned, where -1 would become a huge number.
    if (!ObjectGet(engine, list.as.object, Intern(engine, "length"), length) || length.tag != TAG_INTEGER ||
        length.as.integer < 0 || static_cast<std::uint64_t>(length.as.integer) > kMaxSpreadArguments) {
        return false;
    }
    for (std::int64_t i = 0; i < length.as.integer; ++i) {
        Value element;
        ObjectGetByKey(engine, list.as.object, Value::Integer(i), element);
        // Appended even when the lookup finds nothing, so a gap in the positions does not shift
        // the later arguments.
        cells.push_back(element);
    }
    return true;
}

// _call(name, arguments): the global function `name` with the elements of the array as arguments.
void callByNameSlot(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    const auto count = args[0].as.integer;
    if (count < 1 || args[1].tag != TAG_STRING) return;
    // Cell 0 is the count's place and is included in the size passed on: _call('f', [a, b]) makes
    // a call with three cells. Without a second argument only that one cell goes out.
    std::vector<Value> cells(1);
    if (count >= 2 && !spreadInto(engine, args[2], cells)) return;
    const std::string name = StringToAnsi(args[1]);
    if (CallByName(engine, name, static_cast<std::uint32_t>(cells.size()), cells.data())) result = engine.lastResult;
}

// A class whose class object is the callable; pinned so that it lives as long as the engine.
NativeClass* newPinnedClass(Engine& engine, Value& classObject) {
    // The null instance marks the class object itself. Callers set the hooks on the returned class
    // afterwards.
    NativeClass* cls = NewClass(engine);
    WrapInstance(engine, classObject, cls, nullptr);
    PinValue(engine, classObject);
    return cls;
}

} // namespace

Bridge::CallScope::~CallScope() {
    // The count drops before the test, so a quit noted at depth 2 waits through the inner scope (2
    // to 1) and is carried out by the outer one (1 to 0). A function's return value is built
    // before its scope ends, so it may still be read from the engine.
    if (--bridge_.callDepth_ == 0 && bridge_.quitPending_) bridge_.destroyContext();
}

Bridge::~Bridge() { destroyContext(); }

// Does the setup once per context. After a quit has destroyed the context, the next script to run
// gets a new one with new globals and an empty reference table.
bool Bridge::ensureContext() {
    if (context_ != nullptr) return true;
    context_ = host_.createContext();
    if (context_ == nullptr) return false;
    Engine& engine = *context_->engine;
    engine.traceSink = host_.traceSink();
    references_ = std::make_unique<ReferenceTable>(engine);

    Value classObject;
    movieFunctionClass_ = newPinnedClass(engine, classObject);
    // The slot function is a plain function pointer, so this is how it finds its way back to the
    // bridge.
    movieFunctionClass_->userData = this;
    movieFunctionClass_->call = &callMovieFunctionSlot;
    movieFunctionClass_->destroy = &destroyMovieFunction;

    // The generated event handlers call _call; the application functions may have defined it.
    if (globalCell(engine, "_call").tag == TAG_UNDEFINED) {
        // Here the class object is the callable, with no instance behind it; callByNameSlot takes
        // everything it needs from its arguments.
        Value callable;
        NativeClass* callClass = newPinnedClass(engine, callable);
        callClass->call = &callByNameSlot;
        globalCell(engine, "_call") = callable;
    }
    return true;
}

void Bridge::destroyContext() {
    // Cleared even when there is no context, so a quit that found nothing to destroy cannot end a
    // context created later.
    quitPending_ = false;
    if (context_ == nullptr) return;
    // The table was built on this engine, so it goes while the engine still exists.
    references_.reset();
    movieFunctionClass_ = nullptr;
    ScriptContext* context = context_;
    // Cleared before the destruction starts, so a movie function called in the course of it finds
    // no context and answers undefined. Modules waiting in asyncQueue_ are kept.
    context_ = nullptr;
    DestroyContext(context);
}

void Bridge::traceError() {
    TraceSink* sink = host_.traceSink();
    if (sink != nullptr && context_ != nullptr && context_->engine->errorBuffer[0] != '\0') {
        sink->write(context_->engine->errorBuffer);
    }
}

void Bridge::runModule(std::u16string_view name) {
    // Looked up first, so an unknown module name does not create a context.
    const auto* bytes = host_.moduleResource(ansi(name));
    if (bytes == nullptr || !ensureContext()) return;
    if (!RunModuleBytes(*context_, bytes->data(), bytes->size())) traceError();
}

void Bridge::runText(std::u16string_view text) {
    if (!ensureContext()) return;
    if (!RunText(*context_, ansi(text).c_str())) traceError();
}

void Bridge::runFile(std::u16string_view path) {
    if (!ensureContext()) return;
    // Only the result 1 counts as success; any other value has the error text traced.
    if (RunScriptFile(*context_, ansi(path).c_str()) != 1) traceError();
}

void Bridge::callGlobal(std::u16string_view name, std::u16string_view argument) {
    // No context is created here: without one there are no script globals to call, so an unknown
    // command is dropped.
    if (context_ == nullptr) return;
    Engine& engine = *context_->engine;
    // One argument, passed as text even when it looks like a number: the command "setLevel" with
    // "5" calls setLevel("5").
    const Value cells[2] = {Value::Integer(1), StringFromWide(engine, argument)};
    CallByName(engine, ansi(name), 2, cells);
}

void Bridge::dispatchCommand(std::u16string_view command, std::u16string_view argument) {
    if (command.empty()) return;
    CallScope scope(*this);
    // The built-in names are tested before the globals, so a script function with one of these
    // names is not reached by a command.
    if (sameName(command, u"Lumox_Quit")) quitPending_ = true;  // carried out by the outermost scope
    else if (sameName(command, u"Lumox_Run")) runModule(argument);
    else if (sameName(command, u"Lumox_AsynRun")) asyncQueue_.emplace_back(argument);
    else if (sameName(command, u"Lumox_Eval")) runText(argument);
    else if (sameName(command, u"Lumox_File")) runFile(argument);
    else if (sameName(command, u"Lumox_Trace")) return;
    else if (sameName(command, u"quit")) host_.quit();
    else if (sameName(command, u"fullscreen")) host_.fullscreen(argument);
    else if (sameName(command, u"exec")) host_.exec(argument);
    else callGlobal(command, argument);
}

std::optional<std::u16string> Bridge::takeQueuedModule() {
    if (asyncQueue_.empty()) return std::nullopt;
    std::u16string name = std::move(asyncQueue_.front());
    asyncQueue_.pop_front();
    return name;
}

std::u16string Bridge::handleFlashCall(std::u16string_view request) {
    CallScope scope(*this);
    // A request does not create a context, so the movie gets undefined until some script has been
    // run.
    if (context_ == nullptr) return kUndefinedAnswer;
    FlashRequest parsed = parseRequest(*context_->engine, request);
    if (!parsed.name) return kUndefinedAnswer;
    replaceReferences(parsed.arguments);
    Value result;
    if (!flashCall(*parsed.name, parsed.arguments, result) || context_ == nullptr) return kUndefinedAnswer;
    return encodeValue(*context_->engine, result, references_.get());
}

void Bridge::replaceReferences(std::vector<Value>& arguments) const {
    Engine& engine = *context_->engine;
    const SymbolId identifier = Intern(engine, "Identifier");
    // Starts at 1 because cell 0 belongs to the count. An object such as {Identifier: 7} becomes
    // the native issued as 7; if the table has no 7, the object is passed on unchanged.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].tag != TAG_OBJECT) continue;
        Value number;
        if (!ObjectGet(engine, arguments[i].as.object, identifier, number)) continue;
        if (auto native = references_->findValue(number)) arguments[i] = *native;
    }
}

std::optional<Value> Bridge::resolveTarget(const Value& target) const {
    // The reference table is asked first; only a string it does not resolve is tried as a global's
    // name, and that global must hold a native.
    if (auto native = references_->findValue(target)) return native;
    if (target.tag != TAG_STRING) return std::nullopt;
    const Value global = globalCell(*context_->engine, StringToAnsi(target));
    if (global.tag != TAG_NATIVE) return std::nullopt;
    return global;
}

namespace {

// Carries the operands through the single data pointer of ProtectedCall. The value is read on a
// set and filled in on a get.
struct PropertyAccess {
    Value target;
    SymbolId property;
    Value value;
    bool set;
};

void accessProperty(ScriptContext& context, void* data) {
    auto* access = static_cast<PropertyAccess*>(data);
    if (access->set) SetProperty(*context.engine, access->target, access->property, access->value);
    else GetProperty(*context.engine, access->target, access->property, access->value);
}

} // namespace

bool Bridge::flashCall(const std::u16string& name, std::vector<Value>& arguments, Value& result) {
    Engine& engine = *context_->engine;
    // Needs cell 0 to be present, as n is the number of cells after it: three cells mean two
    // arguments, arg(1) and arg(2).
    const std::size_t n = arguments.size() - 1;
    auto arg = [&](std::size_t i) { return arguments[i]; };
    std::u16string text;
    std::u16string member;

    // The cells of a call: [count, arguments from `first` on].
    auto cellsFrom = [&](std::size_t first) {
        std::vector<Value> cells(1);
        for (std::size_t i = first; i <= n; ++i) cells.push_back(arguments[i]);
        return cells;
    };
    // Takes the success flag of a script call and touches result only when it is set, so a failed
    // call ends as the undefined answer.
    auto lastResult = [&](int ok) {
        if (!ok) return false;
        result = engine.lastResult;
        return true;
    };

    if (sameName(name, u"lumox_new")) {
        if (n < 1 || !textOf(arg(1), text)) return false;
        // The class name is left out: lumox_new(name, 10, 20) has n = 3 and yields the count's
        // cell, 10 and 20.
        auto cells = cellsFrom(2);
        return lastResult(ConstructByName(engine, ansi(text), static_cast<std::uint32_t>(cells.size()), cells.data()));
    }
    if (sameName(name, u"lumox_delete")) {
        if (n < 1) return false;
        if (const auto number = ReferenceTable::numberOf(arg(1))) references_->remove(*number);
        // True also for a number that is not in the table, so deleting a reference twice does no
        // harm to the movie.
        result = Value::Boolean(true);
        return true;
    }
    if (sameName(name, u"lumox_run") || sameName(name, u"lumox_eval") || sameName(name, u"exec")) {
        if (n < 1 || !textOf(arg(1), text)) return false;
        // Runs inside the scope of handleFlashCall, so a quit in the script waits and the engine
        // reference above stays valid. A script error is traced there and does not make this call
        // fail.
        dispatchCommand(name, text);
        if (context_ == nullptr) return false;
        result = engine.lastResult;
        return true;
    }

    // The rest act on a target: a reference number or the name of a global holding a native.
    const bool isCall = sameName(name, u"lumox_call");
    const bool isCall2 = sameName(name, u"lumox_call2");
    const bool isGet = sameName(name, u"lumox_getprop");
    const bool isSet = sameName(name, u"lumox_setprop");
    const bool isHandler = sameName(name, u"lumox_seh");
    if (isCall || isCall2 || isGet || isSet || isHandler) {
        // Shared layout: argument 1 is the target, argument 2 the member or event name, and from 3
        // on come the call's arguments, the new value or the handler function.
        if (n < 2 || !textOf(arg(2), member)) return false;
        const auto target = resolveTarget(arg(1));
        if (!target) return false;
        if (isCall) {
            auto cells = cellsFrom(3);
            return lastResult(
                CallMethod(engine, *target, ansi(member), static_cast<std::uint32_t>(cells.size()), cells.data()));
        }
        if (isCall2) {
            std::vector<Value> cells(1);
            // Stricter than spreadInto alone, which would also take an arguments object.
            if (n < 3 || arg(3).tag != TAG_ARRAY || !spreadInto(engine, arg(3), cells)) return false;
            return lastResult(
                CallMethod(engine, *target, ansi(member), static_cast<std::uint32_t>(cells.size()), cells.data()));
        }
        if (isGet || isSet) {
            if (isSet && n < 3) return false;
            PropertyAccess access{*target, Intern(engine, ansi(member)), isSet ? arg(3) : Value::Undefined(), isSet};
            // Run under ProtectedCall so that an error raised by the property access comes back as
            // 0 and turns into a failed call.
            if (!ProtectedCall(*context_, &accessProperty, &access)) return false;
            result = isSet ? Value::Undefined() : access.value;
            return true;
        }
        if (n < 3 || !textOf(arg(3), text)) return false;
        result = Value::Undefined();
        return setEventHandler(*target, member, text);
    }

    // A name that matched nothing above is a global script function, and all arguments go to it.
    auto cells = cellsFrom(1);
    return lastResult(CallByName(engine, ansi(name), static_cast<std::uint32_t>(cells.size()), cells.data()));
}

bool Bridge::setEventHandler(const Value& target, std::u16string_view event, std::u16string_view function) {
    // Both names go into script text: only plain identifiers are accepted.
    if (!isIdentifier(event) || !isIdentifier(function)) return false;
    // The number makes the handler's name distinct for each reference, so two objects can have
    // handlers for the same event.
    const auto number = references_->issue(target);
    if (!number) return false;
    // Replaces whatever the global of that name held, since _call looks the function up there when
    // the event fires.
    registerMovieFunction(function);
    const std::string eventName = ansi(event);
    const std::string functionName = ansi(function);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about chained + of strings.
    std::string handlerName = "f";
    // For reference 3, event "onClick" and function "clicked" the text becomes: function
    // f3_onClick() { return _call('clicked', arguments);}
    handlerName.append(std::to_string(*number)).append("_").append(eventName);
    std::string source = "function ";
    source.append(handlerName).append("() { return _call('").append(functionName).append("', arguments);}");
    if (!RunText(*context_, source.c_str()) || context_ == nullptr) return false;
    Engine& engine = *context_->engine;
    // Running the text only defines the function as a global; it is fetched from there and then
    // stored in the target's event property.
    const Value handler = globalCell(engine, handlerName);
    if (handler.tag != TAG_FUNCTION) return false;
    PropertyAccess access{target, Intern(engine, eventName), handler, true};
    return ProtectedCall(*context_, &accessProperty, &access) != 0;
}

void Bridge::registerMovieFunction(std::u16string_view name) {
    if (!ensureContext()) return;
    Engine& engine = *context_->engine;
    Value callable;
    // The name is copied to the heap because the callable outlives the caller's view;
    // destroyMovieFunction deletes it.
    WrapInstance(engine, callable, movieFunctionClass_, new std::u16string(name));
    globalCell(engine, ansi(name)) = callable;
}

Value Bridge::callMovieFunction(std::u16string_view name, const Value* arguments, std::uint32_t count) {
    if (context_ == nullptr || !host_.flashAtLeast8()) return Value::Undefined();
    // The movie may send commands while it answers. This scope keeps a quit among them from
    // destroying the engine that decodeReply still needs.
    CallScope scope(*this);
    const std::u16string request = buildInvoke(*context_->engine, name, arguments, count, references_.get());
    const auto reply = host_.callFunction(request);
    if (!reply || context_ == nullptr) return Value::Undefined();
    return decodeReply(*context_->engine, *reply);
}

std::optional<std::string> Bridge::runForText(std::u16string_view module) {
    if (host_.moduleResource(ansi(module)) == nullptr) return std::nullopt;
    dispatchCommand(u"Lumox_Run", module);
    // When no outer call is running, a quit inside the module has already been carried out as
    // dispatchCommand returned, so the context can be gone here.
    if (context_ == nullptr || context_->engine->lastResult.tag != TAG_STRING) return std::nullopt;
    return StringToAnsi(context_->engine->lastResult);
}

std::optional<std::string> Bridge::callFromProgram(const std::string& function, const std::vector<std::string>& arguments) {
    CallScope scope(*this);
    if (context_ == nullptr) return std::nullopt;
    Engine& engine = *context_->engine;
    std::vector<Value> cells(1);
    for (const std::string& argument : arguments) cells.push_back(StringFromAnsi(engine, argument));
    CallByName(engine, function, static_cast<std::uint32_t>(cells.size()), cells.data());
    // Unlike runForText this converts a result of another type, so an integer 12 comes back as
    // "12".
    return StringToAnsi(ToString(engine, engine.lastResult));
}

} // namespace lumox::bridge
