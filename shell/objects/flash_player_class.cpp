/*
 * Gives scripts the FlashPlayer object, whose members forward to the Flash control of the current
 * frame. RegisterFlashPlayerClass interns the names of two static tables into a state kept for the
 * engine; the Property and Method callbacks look a symbol up there and run its entry on the
 * control. A property name outside the table goes to the bound-name tables, an unknown method is
 * left unhandled. Arguments are mostly checked by exact type, and a wrong one means that the
 * control isn't called. Registration also claims the process-wide print settings for the engine,
 * and ReleaseState gives them up.
 */
#include "shell/objects/flash_player_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/print_settings.h"
#include "shell/objects/binding_tables.h"
#include "shell/objects/bound_variables.h"
#include "shell/objects/movie_info.h"
#include "shell/objects/movie_to_window.h"
#include "shell/objects/movie_values.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/window_class.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <optional>

namespace lumox::objects {
namespace {

using Flash = framework::CShockwaveFlash;

// Script values that must outlast a single call are kept in globals of the engine under these
// names.
constexpr std::string_view kWindowGlobal = "$_KAVREL_FLASHPLAYER_WINDOW_";
constexpr std::string_view kPrinterPropertiesGlobal = "$_KAVREL_FLASHPLAYER_PRINTER_PROPERTIES_";


// Looked up for each access and not cached, so a frame or control that has gone gives null instead
// of a stale pointer.
Flash* Control() {
    mainframe::CMainFrame* frame = CurrentFrame();
    return frame != nullptr && frame->control.exists() ? &frame->control : nullptr;
}

// --- conversions ---

Value Text(Engine& engine, const Flash::Text& text) {
    // A failed call gives undefined, which keeps it apart from an empty text.
    return text.ok() ? WideText(engine, text.value) : Value::Undefined();
}
// `failure` is the value a script sees when the call fails; without one it sees undefined.
// currentFrame passes -1, for example, while quality passes none.
Value LongOr(const Flash::Long& value, std::optional<long> failure) {
    if (value.ok()) return Value::Integer(value.value);
    return failure ? Value::Integer(*failure) : Value::Undefined();
}
// The same choice for truth values: isPlaying reports a failure as false, the loop property as
// undefined.
Value BoolOr(const Flash::Bool& value, std::optional<bool> failure) {
    if (value.ok()) return Value::Boolean(value.value);
    return failure ? Value::Boolean(*failure) : Value::Undefined();
}
// Success codes other than S_OK count as true as well.
Value Ok(HRESULT hr) { return Value::Boolean(SUCCEEDED(hr)); }

// An integer the control's long can carry; none for anything else.
std::optional<long> LongOf(const Value& value) {
    // The tag must be an integer: 2.0 and "2" are refused, not converted. The range check comes
    // before the cast because script integers are 64 bits wide and the control's long has 32:
    // 3000000000 gives none, not a negative number.
    if (value.tag != TAG_INTEGER || value.as.integer < std::numeric_limits<std::int32_t>::min() ||
        value.as.integer > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<long>(value.as.integer);
}
// None covers both a missing argument and an unsuitable one, so callers need a single test.
// Arguments count from 1.
std::optional<long> LongArg(const MethodCall& c, std::int64_t i) {
    const Value* v = c.arg(i);
    return v != nullptr ? LongOf(*v) : std::nullopt;
}
std::optional<std::wstring> TextArg(const MethodCall& c, std::int64_t i) {
    const Value* v = c.arg(i);
    // Numbers aren't turned into text here; a script has to pass a string.
    if (v == nullptr || v->tag != TAG_STRING) return std::nullopt;
    return ControlText(*v);
}

// --- properties ---

struct FlashProperty {
    // One row of the property table. A null `get` leaves reads unhandled, a null `set` makes
    // writes do nothing.
    std::string_view name;
    void (*get)(Engine& engine, Flash& control, Value& cell);
    void (*set)(Engine& engine, Flash& control, const Value& cell);  // null: read-only
};

// Builds a row from a getter and setter pair of the control. The member pointers are template
// arguments, so the lambdas capture nothing and convert to the plain function pointers that the
// row holds.
template <Flash::Long (Flash::*Get)(), HRESULT (Flash::*Put)(long)>
constexpr FlashProperty LongProperty(std::string_view name) {
    return {name, [](Engine&, Flash& f, Value& cell) { cell = LongOr((f.*Get)(), std::nullopt); },
            [](Engine&, Flash& f, const Value& cell) {
                // A value of the wrong kind is ignored without a sign to the script, and so is the
                // setter's HRESULT.
                if (auto v = LongOf(cell)) (f.*Put)(*v);
            }};
}
template <Flash::Bool (Flash::*Get)(), HRESULT (Flash::*Put)(bool)>
constexpr FlashProperty BoolProperty(std::string_view name) {
    return {name, [](Engine&, Flash& f, Value& cell) { cell = BoolOr((f.*Get)(), std::nullopt); },
            [](Engine&, Flash& f, const Value& cell) {
                // Strictly a boolean: an assigned 1 is ignored, unlike with `playing`, which takes
                // integers too.
                if (cell.tag == TAG_BOOLEAN) (f.*Put)(cell.as.boolean != 0);
            }};
}
template <Flash::Text (Flash::*Get)(), HRESULT (Flash::*Put)(std::wstring_view)>
constexpr FlashProperty TextProperty(std::string_view name) {
    return {name, [](Engine& e, Flash& f, Value& cell) { cell = Text(e, (f.*Get)()); },
            [](Engine&, Flash& f, const Value& cell) {
                if (cell.tag == TAG_STRING) (f.*Put)(ControlText(cell));
            }};
}

// Keeps one window value for the control's window, so repeated reads give the same script value
// and a context menu handler set on it is found again. The value is made anew only when the kept
// one belongs to another window.
void GetWindow(Engine& engine, Flash& control, Value& cell) {
    Value& kept = ShellGlobal(engine, kWindowGlobal);
    HWND window = control.handle();
    // Without a live window the script reads null; the kept value stays in its global and is
    // compared again on the next read.
    if (window == nullptr || !IsWindow(window)) {
        cell = Value::Null();
        return;
    }
    if (WindowHandleOf(kept) != window) {
        Value made = WindowValue(engine, window);
        // The global is looked up again after WindowValue has run, so nothing relies on `kept`
        // still being valid by then.
        ShellGlobal(engine, kWindowGlobal) = made;
    }
    cell = ShellGlobal(engine, kWindowGlobal);
}

void SetContextMenu(Engine& engine, Flash& control, const Value& cell) {
    // Goes through GetWindow, so the handler lands on the same value that the `window` property
    // gives, creating it if no script has read it yet.
    Value window;
    GetWindow(engine, control, window);
    SetContextMenuHandler(window, cell);
}

// The order has no meaning, since lookup is by symbol. Rows are written out where the helpers
// don't fit: another failure value, looser types, or state outside the control.
const std::array kProperties{
    FlashProperty{"totalFrames", [](Engine&, Flash& f, Value& cell) { cell = LongOr(f.get_TotalFrames(), -1); },
                  nullptr},
    FlashProperty{"playing", [](Engine&, Flash& f, Value& cell) { cell = BoolOr(f.get_Playing(), std::nullopt); },
                  [](Engine&, Flash& f, const Value& cell) {
                      // Booleans and integers are both accepted, any integer but 0 meaning true;
                      // other types leave the control as it is.
                      if (cell.tag == TAG_BOOLEAN) f.put_Playing(cell.as.boolean != 0);
                      else if (cell.tag == TAG_INTEGER) f.put_Playing(cell.as.integer != 0);
                  }},
    LongProperty<&Flash::get_Quality, &Flash::put_Quality>("quality"),
    LongProperty<&Flash::get_ScaleMode, &Flash::put_ScaleMode>("scaleMode"),
    LongProperty<&Flash::get_AlignMode, &Flash::put_AlignMode>("alignMode"),
    LongProperty<&Flash::get_BackgroundColor, &Flash::put_BackgroundColor>("backgroundColor"),
    BoolProperty<&Flash::get_Loop, &Flash::put_Loop>("loop"),
    TextProperty<&Flash::get_Movie, &Flash::put_Movie>("movie"),
    LongProperty<&Flash::get_FrameNum, &Flash::put_FrameNum>("frameNum"),
    TextProperty<&Flash::get_WMode, &Flash::put_WMode>("wmode"),
    TextProperty<&Flash::get_SAlign, &Flash::put_SAlign>("salign"),
    BoolProperty<&Flash::get_Menu, &Flash::put_Menu>("menu"),
    TextProperty<&Flash::get_Base, &Flash::put_Base>("base"),
    TextProperty<&Flash::get_Scale, &Flash::put_Scale>("scale"),
    BoolProperty<&Flash::get_DeviceFont, &Flash::put_DeviceFont>("deviceFont"),
    BoolProperty<&Flash::get_EmbedMovie, &Flash::put_EmbedMovie>("embedMovie"),
    TextProperty<&Flash::get_BGColor, &Flash::put_BGColor>("bgColor"),
    TextProperty<&Flash::get_Quality2, &Flash::put_Quality2>("quality2"),
    TextProperty<&Flash::get_SWRemote, &Flash::put_SWRemote>("SWRemote"),
    TextProperty<&Flash::get_FlashVars, &Flash::put_FlashVars>("flashVars"),
    FlashProperty{"window", GetWindow, nullptr},
    // Write-only: a read falls to the ordinary handling.
    FlashProperty{"onContextMenu", nullptr, SetContextMenu},
    FlashProperty{"showPrintDlg",
                  [](Engine&, Flash&, Value& cell) {
                      // Held in the process-wide print settings and not in the control, so the
                      // value is shared by everything that uses those settings.
                      cell = Value::Boolean(mainframe::ProcessPrintSettings().showPrintDialog);
                  },
                  [](Engine&, Flash&, const Value& cell) {
                      if (cell.tag == TAG_BOOLEAN) mainframe::ProcessPrintSettings().showPrintDialog = cell.as.boolean != 0;
                  }},
    FlashProperty{"printerProperties",
                  [](Engine& e, Flash&, Value& cell) { cell = ShellGlobal(e, kPrinterPropertiesGlobal); },
                  [](Engine& e, Flash&, const Value& cell) { ShellGlobal(e, kPrinterPropertiesGlobal) = cell; }},
};

// --- methods ---

using FlashMethod = void (*)(MethodCall& c, Flash& f);

// One row of the method table: the script's name and the function that checks the arguments and
// fills c.result.
struct FlashMethodEntry {
    std::string_view name;
    FlashMethod run;
};

// For control methods without parameters; extra script arguments are not looked at, and the result
// says whether the call succeeded.
template <HRESULT (Flash::*Run)()>
void Plain(MethodCall& c, Flash& f) { c.result = Ok((f.*Run)()); }

// For methods that take just a target path. Without a string as first argument neither the control
// is called nor a result set.
template <HRESULT (Flash::*Run)(std::wstring_view)>
void OnTarget(MethodCall& c, Flash& f) {
    if (auto target = TextArg(c, 1)) c.result = Ok((f.*Run)(*target));
}

template <HRESULT (Flash::*Run)(std::wstring_view, std::wstring_view)>
void OnTargetText(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1), text = TextArg(c, 2);
    // Both texts must be there before the control is called, so it is never run with half of its
    // arguments.
    if (target && text) c.result = Ok((f.*Run)(*target, *text));
}

// Takes any number of paths, and one that can't be read as text is skipped while the others are
// still bound.
void BindData(MethodCall& c, Flash&) {
    for (std::int64_t i = 1; i <= c.count(); ++i)
        if (auto path = c.wide(i)) BindMovieVariable(c.engine, *path);
}
// The counterpart of BindData, with the same skipping of unsuitable arguments.
void UnbindData(MethodCall& c, Flash&) {
    for (std::int64_t i = 1; i <= c.count(); ++i)
        if (auto path = c.wide(i)) UnbindMovieVariable(c.engine, *path);
}
void UnbindAll(MethodCall& c, Flash&) { UnbindAllMovieVariables(c.engine); }
void UpdateData(MethodCall& c, Flash& f) {
    const Value* direction = c.arg(1);
    // A missing direction counts as true; a given one is converted to a truth value, so 0 selects
    // the other direction.
    UpdateBoundVariables(c.engine, f, direction == nullptr || ToBoolean(*direction));
}
void GetArray(MethodCall& c, Flash& f) {
    // Without a string as name, c.result is left as it was on entry.
    if (auto name = TextArg(c, 1)) c.result = MovieArray(c.engine, f, *name);
}
void PutArray(MethodCall& c, Flash& f) {
    auto name = TextArg(c, 1);
    const Value* array = c.arg(2);
    // Both arguments are checked by tag first, as the array pointer in the value's union is valid
    // only under TAG_ARRAY.
    if (name && array != nullptr && array->tag == TAG_ARRAY) PutMovieArray(c.engine, f, *name, array->as.array);
}
void GetObject(MethodCall& c, Flash& f) {
    auto path = TextArg(c, 1);
    if (!path) return;
    // All names after the path are checked before the movie is asked, so one wrong type stops the
    // call as a whole. c.arg(i) needs no null test here, because i never passes the count.
    for (std::int64_t i = 2; i <= c.count(); ++i)
        if (c.arg(i)->tag != TAG_STRING && c.arg(i)->tag != TAG_ARRAY) return;
    c.result = MovieObject(c.engine, f, *path, c.args);
}
void PutObject(MethodCall& c, Flash& f) {
    auto path = TextArg(c, 1);
    const Value* object = c.arg(2);
    // The object pointer may be read only under TAG_OBJECT; other values are ignored.
    if (path && object != nullptr && object->tag == TAG_OBJECT) PutMovieObject(c.engine, f, *path, object->as.object);
}

// Maps a box in movie coordinates to the control's window. Arguments come as xMin, xMax, yMin,
// yMax, and the result is an object with left, right, top and bottom.
void MovieToWindowMember(MethodCall& c, Flash&) {
    mainframe::CMainFrame* frame = CurrentFrame();
    // The count is tested up front, since the lambda dereferences c.arg(i) without a null test.
    if (c.count() < 4 || frame == nullptr) return;
    // The one place in the table's methods where numbers are converted and not demanded by type:
    // "12" may serve as a number, and a result that is neither integer nor double counts as 0.
    const auto number = [&](std::int64_t i) {
        const Value n = ToNumber(c.engine, *c.arg(i));
        return n.tag == TAG_INTEGER ? static_cast<double>(n.as.integer) : n.tag == TAG_DOUBLE ? n.as.real : 0.0;
    };
    // Right to left, as the engine evaluates arguments.
    MovieBox box;
    box.yMax = number(4);
    box.yMin = number(3);
    box.xMax = number(2);
    box.xMin = number(1);
    RECT client{};
    GetClientRect(frame->control.handle(), &client);
    const auto scaleMode = frame->control.get_ScaleMode();
    // A scale mode that can't be read counts as 0. A client rectangle starts at 0, 0, so its right
    // and bottom are the width and height.
    const auto mapped = MovieToWindow(box, scaleMode.ok() ? static_cast<int>(scaleMode.value) : 0,
                                      frame->control.movieWidth, frame->control.movieHeight, client.right,
                                      client.bottom);
    // When no mapping exists, the script gets no object rather than one with made-up edges.
    if (!mapped) return;
    ScriptObject* result = NewObject(c.engine);
    // The object is put into c.result before it is filled, so the new object is already held there
    // while names are interned and properties added.
    c.result = Value::Object(result);
    ObjectPut(c.engine, result, Intern(c.engine, "left"), Value::Integer(mapped->left));
    ObjectPut(c.engine, result, Intern(c.engine, "right"), Value::Integer(mapped->right));
    ObjectPut(c.engine, result, Intern(c.engine, "top"), Value::Integer(mapped->top));
    ObjectPut(c.engine, result, Intern(c.engine, "bottom"), Value::Integer(mapped->bottom));
}

void SetZoomRect(MethodCall& c, Flash& f) {
    auto l = LongArg(c, 1), t = LongArg(c, 2), r = LongArg(c, 3), b = LongArg(c, 4);
    // All four edges must be 32-bit integers; with one missing the zoom stays unchanged and no
    // result is set.
    if (l && t && r && b) c.result = Ok(f.SetZoomRect(*l, *t, *r, *b));
}
void Zoom(MethodCall& c, Flash& f) {
    if (auto percent = LongArg(c, 1)) c.result = Ok(f.Zoom(static_cast<int>(*percent)));
}
void Pan(MethodCall& c, Flash& f) {
    auto x = LongArg(c, 1), y = LongArg(c, 2), mode = LongArg(c, 3);
    // The mode has no default: a call with two numbers does nothing.
    if (x && y && mode) c.result = Ok(f.Pan(*x, *y, static_cast<int>(*mode)));
}
void GotoFrame(MethodCall& c, Flash& f) {
    if (auto frame = LongArg(c, 1)) c.result = Ok(f.GotoFrame(*frame));
}
// A failure gives -1 here, which keeps it apart from frame 0.
void CurrentFrameMember(MethodCall& c, Flash& f) { c.result = LongOr(f.CurrentFrame(), -1); }
void IsPlaying(MethodCall& c, Flash& f) { c.result = BoolOr(f.IsPlaying(), false); }
void PercentLoaded(MethodCall& c, Flash& f) { c.result = LongOr(f.PercentLoaded(), -1); }
void FrameLoaded(MethodCall& c, Flash& f) {
    // False can mean that the frame isn't loaded or that the control failed, while a wrong
    // argument sets no result.
    if (auto frame = LongArg(c, 1)) c.result = BoolOr(f.FrameLoaded(*frame), false);
}
void FlashVersion(MethodCall& c, Flash& f) { c.result = LongOr(f.FlashVersion(), std::nullopt); }
void LoadMovie(MethodCall& c, Flash& f) {
    auto layer = LongArg(c, 1);
    auto url = TextArg(c, 2);
    // The url is not tried unless the layer is an integer as well.
    if (layer && url) c.result = Ok(f.LoadMovie(static_cast<int>(*layer), *url));
}
void SetVariable(MethodCall& c, Flash& f) {
    auto name = TextArg(c, 1), value = TextArg(c, 2);
    // The value must be a string already: passing the number 5 changes nothing, "5" does.
    if (name && value) c.result = Ok(f.SetVariable(*name, *value));
}
void GetVariable(MethodCall& c, Flash& f) {
    if (auto name = TextArg(c, 1)) c.result = Text(c.engine, f.GetVariable(*name));
}
void TargetGotoFrame(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1);
    auto frame = LongArg(c, 2);
    if (target && frame) c.result = Ok(f.TGotoFrame(*target, *frame));
}
void TargetCurrentFrame(MethodCall& c, Flash& f) {
    // As with currentFrame, -1 reports a failure, such as a target that the control refuses.
    if (auto target = TextArg(c, 1)) c.result = LongOr(f.TCurrentFrame(*target), -1);
}
void TargetCurrentLabel(MethodCall& c, Flash& f) {
    if (auto target = TextArg(c, 1)) c.result = Text(c.engine, f.TCurrentLabel(*target));
}
void TargetGetProperty(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1);
    auto property = LongArg(c, 2);
    // The property is chosen by number, and its value comes back as text; the Num variant below
    // gives a number.
    if (target && property) c.result = Text(c.engine, f.TGetProperty(*target, static_cast<int>(*property)));
}
void TargetSetProperty(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1), value = TextArg(c, 3);
    auto property = LongArg(c, 2);
    // The value is the third argument but is read before the property number; that has no effect,
    // as neither read changes anything.
    if (target && property && value) c.result = Ok(f.TSetProperty(*target, static_cast<int>(*property), *value));
}
void TargetCallFrame(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1);
    auto frame = LongArg(c, 2);
    if (target && frame) c.result = Ok(f.TCallFrame(*target, static_cast<int>(*frame)));
}
void TargetGetPropertyNum(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1);
    auto property = LongArg(c, 2);
    if (!target || !property) return;
    const auto value = f.TGetPropertyNum(*target, static_cast<int>(*property));
    // A failure leaves c.result alone, since any number chosen to signal it could also be a real
    // value.
    if (value.ok()) c.result = Value::Number(value.value);
}
void TargetSetPropertyNum(MethodCall& c, Flash& f) {
    auto target = TextArg(c, 1);
    auto property = LongArg(c, 2);
    const Value* value = c.arg(3);
    // Only a floating-point value: an integer one is refused.
    if (target && property && value != nullptr && value->tag == TAG_DOUBLE)
        c.result = Ok(f.TSetPropertyNum(*target, static_cast<int>(*property), value->as.real));
}
void GetMovieInfoMember(MethodCall& c, Flash&) {
    // Reads the path as ANSI text and doesn't use the control, though Method still demands that
    // one exists.
    if (auto path = c.ansi(1)) c.result = MovieInfoValue(c.engine, *path);
}

// Where several control methods share a parameter list, the row names a template instance and not
// a function of its own. A new method needs only a row here, as registration walks the whole
// array.
const std::array kMethods{
    FlashMethodEntry{"bindData", BindData},
    FlashMethodEntry{"unbindData", UnbindData},
    FlashMethodEntry{"unbindAll", UnbindAll},
    FlashMethodEntry{"updateData", UpdateData},
    FlashMethodEntry{"getArray", GetArray},
    FlashMethodEntry{"putArray", PutArray},
    FlashMethodEntry{"getObject", GetObject},
    FlashMethodEntry{"putObject", PutObject},
    FlashMethodEntry{"movieToWindow", MovieToWindowMember},
    FlashMethodEntry{"setZoomRect", SetZoomRect},
    FlashMethodEntry{"zoom", Zoom},
    FlashMethodEntry{"pan", Pan},
    FlashMethodEntry{"play", Plain<&Flash::Play>},
    FlashMethodEntry{"stop", Plain<&Flash::Stop>},
    FlashMethodEntry{"back", Plain<&Flash::Back>},
    FlashMethodEntry{"forward", Plain<&Flash::Forward>},
    FlashMethodEntry{"rewind", Plain<&Flash::Rewind>},
    FlashMethodEntry{"stopPlay", Plain<&Flash::StopPlay>},
    FlashMethodEntry{"gotoFrame", GotoFrame},
    FlashMethodEntry{"currentFrame", CurrentFrameMember},
    FlashMethodEntry{"isPlaying", IsPlaying},
    FlashMethodEntry{"percentLoaded", PercentLoaded},
    FlashMethodEntry{"frameLoaded", FrameLoaded},
    FlashMethodEntry{"flashVersion", FlashVersion},
    FlashMethodEntry{"loadMovie", LoadMovie},
    FlashMethodEntry{"setVariable", SetVariable},
    FlashMethodEntry{"getVariable", GetVariable},
    FlashMethodEntry{"targetGotoFrame", TargetGotoFrame},
    FlashMethodEntry{"targetGotoLabel", OnTargetText<&Flash::TGotoLabel>},
    FlashMethodEntry{"targetCurrentFrame", TargetCurrentFrame},
    FlashMethodEntry{"targetCurrentLabel", TargetCurrentLabel},
    FlashMethodEntry{"targetPlay", OnTarget<&Flash::TPlay>},
    FlashMethodEntry{"targetStopPlay", OnTarget<&Flash::TStopPlay>},
    FlashMethodEntry{"targetGetProperty", TargetGetProperty},
    FlashMethodEntry{"targetSetProperty", TargetSetProperty},
    FlashMethodEntry{"targetCallFrame", TargetCallFrame},
    FlashMethodEntry{"targetCallLabel", OnTargetText<&Flash::TCallLabel>},
    FlashMethodEntry{"targetGetPropertyNum", TargetGetPropertyNum},
    FlashMethodEntry{"targetSetPropertyNum", TargetSetPropertyNum},
    FlashMethodEntry{"getMovieInfo", GetMovieInfoMember},
};

// --- the class ---

// The class's state for its engine: its member names by symbol and the binding tables.
struct FlashPlayerState {
    // Compared with the print settings' owner when the state is released.
    Engine* engine = nullptr;
    // Symbols belong to an engine, so the names are interned for each one, while the entries point
    // into the static tables and aren't owned.
    std::vector<std::pair<SymbolId, const FlashProperty*>> properties;
    std::vector<std::pair<SymbolId, const FlashMethodEntry*>> methods;
    // The names bound on this object by other code, reached through FlashPlayerBindings.
    BindingTables tables;
};

// A linear search is enough for lists this short; the entry type alone tells the property list
// from the method list.
template <typename Entry>
const Entry* FindMember(const std::vector<std::pair<SymbolId, const Entry*>>& list, SymbolId id) {
    for (const auto& [symbol, entry] : list)
        if (symbol == id) return entry;
    return nullptr;
}

FlashPlayerState* StateOf(NativeClass* cls) { return static_cast<FlashPlayerState*>(ClassState(cls)); }

// The engine's hook for reads and writes by name. Returning 1 means handled and 0 leaves the name
// to the ordinary handling. Without a control no name is answered, not even those like
// showPrintDlg that don't use it.
int Property(Engine& engine, NativeClass* cls, void*, SymbolId id, int mode, Value& cell) {
    Flash* control = Control();
    FlashPlayerState* state = StateOf(cls);
    if (control == nullptr || state == nullptr) return 0;
    if (const FlashProperty* member = FindMember(state->properties, id)) {
        if (mode == PROPERTY_GET) {
            // Reading a write-only member such as onContextMenu is left unhandled, so `cell` isn't
            // touched.
            if (member->get == nullptr) return 0;
            member->get(engine, *control, cell);
        } else if (member->set != nullptr) {
            member->set(engine, *control, cell);
        }
        // Also reached when a read-only member is written: the write is swallowed here, so it
        // can't create an ordinary property that hides the member.
        return 1;
    }
    // The fixed members come first, so a bound name equal to one of them is not reached.
    return BoundNameProperty(engine, state->tables, WideText(SymbolName(engine, id)), mode, cell, true);
}

// The entry is run even if its arguments turn out unsuitable, and the call then still counts as
// handled, with no result set.
int Method(MethodCall& c, SymbolId id) {
    Flash* control = Control();
    FlashPlayerState* state = StateOf(c.cls);
    if (control == nullptr || state == nullptr) return 0;
    const FlashMethodEntry* member = FindMember(state->methods, id);
    if (member == nullptr) return 0;
    member->run(c, *control);
    return 1;
}

// The integer properties of the script's printerProperties object, read without running script.
std::optional<mainframe::PrinterProperties> ScriptPrinterProperties(Engine& engine) {
    // A script may store any value in this property; what isn't an object gives no properties at
    // all.
    const Value& kept = ShellGlobal(engine, kPrinterPropertiesGlobal);
    if (kept.tag != TAG_OBJECT) return std::nullopt;
    // Each field is optional by itself: with copies = 2 and orientation = "x", copies is 2 and
    // orientation stays empty. The range check keeps a 64-bit script integer from being cut when
    // cast to int.
    const auto integer = [&](std::string_view name) -> std::optional<int> {
        Value value;
        if (!ObjectGet(engine, kept.as.object, Intern(engine, name), value) || value.tag != TAG_INTEGER ||
            value.as.integer < std::numeric_limits<int>::min() || value.as.integer > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value.as.integer);
    };
    mainframe::PrinterProperties properties;
    properties.orientation = integer("orientation");
    properties.copies = integer("copies");
    properties.paperSize = integer("paperSize");
    properties.pageWidth = integer("pageWidth");
    properties.pageHeight = integer("pageHeight");
    return properties;
}

// The engine's end: the print dialog no longer reads its printer properties.
void ReleaseState(void* state) {
    auto* flash = static_cast<FlashPlayerState*>(state);
    mainframe::PrintSettings& settings = mainframe::ProcessPrintSettings();
    // The settings are shared by the process, and an engine registered later takes them over. Only
    // the current owner may clear them, or ending an older engine would cut off the newer one.
    if (settings.owner == flash->engine) {
        // This callback captured a reference to the engine, so it must not stay behind once the
        // engine ends.
        settings.printerProperties = nullptr;
        settings.userInterfaceThread = 0;
        settings.owner = nullptr;
    }
    // Frees what RegisterFlashPlayerClass allocated; the class owns the state from SetClassState
    // on.
    delete flash;
}

// The member list is empty on purpose of the lookup: all names arrive at the two dynamic hooks,
// which can then check for a control first.
constexpr ClassDefinition kFlashPlayer{
    .name = "FlashPlayer",
    .text = "[object FlashPlayer]",
    .members = {},
    .use = ClassObjectUse::Singleton,
    .dynamicProperty = Property,
    .dynamicMethod = Method,
    .releaseState = ReleaseState,
};

} // namespace

// Null when the class isn't bound in this engine or has no state, as after a failed allocation.
// The tables live inside the state, so the pointer is valid only until ReleaseState runs.
BindingTables* FlashPlayerBindings(Engine& engine) {
    NativeClass* cls = BoundClass(engine, kFlashPlayer);
    FlashPlayerState* state = cls != nullptr ? StateOf(cls) : nullptr;
    return state != nullptr ? &state->tables : nullptr;
}

void RegisterFlashPlayerClass(Engine& engine) {
    // With no memory for the state the class is not registered at all, and the print settings keep
    // their owner.
    auto* state = new (std::nothrow) FlashPlayerState;
    if (state == nullptr) return;
    state->engine = &engine;
    // Storing the address of each row is sound because the arrays are namespace-scope constants
    // that outlive every engine's state.
    for (const FlashProperty& property : kProperties) state->properties.emplace_back(Intern(engine, property.name), &property);
    for (const FlashMethodEntry& method : kMethods) state->methods.emplace_back(Intern(engine, method.name), &method);
    NativeClass* cls = BindClass(engine, kFlashPlayer);
    // The hooks return 0 until this line has run, since StateOf has nothing to give them before.
    SetClassState(cls, state);
    mainframe::PrintSettings& settings = mainframe::ProcessPrintSettings();
    // The id of the registering thread is stored beside the callback, which reads script objects
    // of this engine.
    settings.userInterfaceThread = GetCurrentThreadId();
    settings.owner = &engine;
    // The object is read each time the callback is called, so changes a script makes to
    // printerProperties later are seen too.
    settings.printerProperties = [&engine] { return ScriptPrinterProperties(engine); };
}

} // namespace lumox::objects
