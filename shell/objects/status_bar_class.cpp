// StatusBar: the frame's status bar (status_bar.h) to scripts. Methods are false without the
// bar; pane indexes must be integers.
#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/desktop_classes.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/status_bar.h"

#include <array>
#include <optional>

namespace lumox::objects {
namespace {

constexpr Receiver kClass = Receiver::ClassObject;

// The colours and the progress outlive the bar's window: they are kept here and copied to it.
struct BarRecord {
    // Empty until a script sets the colour; the system colour then stands in.
    std::optional<std::int64_t> colours[5];
    std::int64_t progress = -1;
};
BarRecord& Record() {
    static BarRecord record;
    return record;
}

// Every fetch copies the record into the bar, so a colour written earlier reaches the window with
// the next call that comes through here, and shows when the bar is next painted. Colours no script
// has set leave the bar's own values as they are.
CMyStatusBar* Bar() {
    CMyStatusBar* bar = CurrentStatusBar();
    if (bar == nullptr) return nullptr;
    std::int64_t* fields[5] = {&bar->backgroundColor, &bar->frameColor, &bar->textColor, &bar->progressBarColor,
                               &bar->progressTextColor};
    for (int i = 0; i < 5; ++i)
        if (Record().colours[i]) *fields[i] = *Record().colours[i];
    bar->progress = Record().progress;
    return bar;
}

// The pane index of argument 1 when it is an integer below the pane count (from `first`).
std::optional<std::size_t> PaneIndex(const MethodCall& c, const CMyStatusBar& bar, std::int64_t first = 0) {
    const Value* index = c.arg(1);
    if (index == nullptr || index->tag != TAG_INTEGER) return std::nullopt;
    if (index->as.integer < first || index->as.integer >= static_cast<std::int64_t>(bar.paneCount())) return std::nullopt;
    return static_cast<std::size_t>(index->as.integer);
}

// An argument that is missing or no array still succeeds and leaves the single "Ready" pane.
// Existing panes are dropped with their texts, flags and icons.
void Init(MethodCall& c) {
    c.result = Value::Boolean(false);
    CMyStatusBar* bar = Bar();
    if (bar == nullptr) return;
    std::vector<std::string> names;
    const Value* list = c.arg(1);
    if (list != nullptr && list->tag == TAG_ARRAY) {
        const std::uint64_t length = list->as.array->length;
        for (std::uint64_t i = 0; i < length; ++i) {
            Value element;
            // A hole in the array becomes a pane named by the text of undefined, so later names
            // keep their positions.
            if (!ArrayGet(list->as.array, i, element)) element = Value::Undefined();
            names.push_back(StringToAnsi(ToString(c.engine, element)));
        }
    }
    bar->init(names);
    c.result = Value::Boolean(true);
}

void SetPaneText(MethodCall& c) {
    c.result = Value::Boolean(false);
    CMyStatusBar* bar = Bar();
    if (bar == nullptr) return;
    const auto index = PaneIndex(c, *bar);
    const auto text = c.ansi(2);
    if (!index || !text) return;
    bar->pane(*index).text = *text;
    // The pane keeps its width, so painting again is enough and no new layout is made.
    bar->redraw();
    c.result = Value::Boolean(true);
}

void SetPaneIcon(MethodCall& c) {
    c.result = Value::Boolean(false);
    CMyStatusBar* bar = Bar();
    if (bar == nullptr) return;
    const auto index = PaneIndex(c, *bar);
    if (!index) return;
    HICON icon = nullptr;
    // Without a second argument the icon stays null, which removes the pane's present one. A path
    // that isn't text or can't be loaded returns before setIcon, so the old icon stays.
    if (c.count() >= 2) {
        const auto path = c.ansi(2);
        if (!path) return;
        // Owned by the pane (not shared): a file's icon is not cached by the system.
        icon = static_cast<HICON>(LoadImageA(nullptr, path->c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
        if (icon == nullptr) return;
    }
    c.result = Value::Boolean(bar->setIcon(*index, icon));
}

void SetPaneWidth(MethodCall& c) {
    c.result = Value::Boolean(false);
    CMyStatusBar* bar = Bar();
    if (bar == nullptr) return;
    const auto index = PaneIndex(c, *bar, 1);  // pane 0 stretches
    const auto width = c.integer(2);
    if (!index || !width || *width < 0) return;
    StatusPane& pane = bar->pane(*index);
    // Gives the pane an ordinary id. A key indicator whose width is set therefore stops following
    // its key, since KeyOf finds no entry for the new id, and keeps the on or off look it last
    // had.
    pane.id = kFirstPaneId + static_cast<UINT>(*index);
    pane.width = static_cast<int>(*width);
    bar->relayout();
    c.result = Value::Boolean(true);
}

// disablePane and setPaneBorder: true also for an index out of range.
template <bool StatusPane::*Field, bool Inverted>
void SetPaneFlag(MethodCall& c) {
    c.result = Value::Boolean(false);
    CMyStatusBar* bar = Bar();
    const Value* index = c.arg(1);
    if (bar == nullptr || index == nullptr || index->tag != TAG_INTEGER || c.count() < 2) return;
    c.result = Value::Boolean(true);
    if (const auto pane = PaneIndex(c, *bar)) {
        bar->pane(*pane).*Field = ToBoolean(*c.arg(2)) != Inverted;
        bar->redraw();
    }
}

template <bool Shown>
void ShowBar(MethodCall& c) {
    mainframe::CMainFrame* frame = CurrentFrame();
    // The result tells whether there is a bar, not whether its visibility changed. Fetching the
    // bar also brings its colours and progress up to date before it is shown.
    c.result = Value::Boolean(Bar() != nullptr);
    if (frame != nullptr && Bar() != nullptr) frame->showStatusBar(Shown);
}

// Leaves the cell as it came, so reading such a property computes nothing.
void WriteOnly(PropertyCall&) {}
void SetProgress(PropertyCall& c) {
    if (c.cell.tag != TAG_INTEGER) return;
    // The record must be written before Bar() is called, because Bar() copies the progress from
    // it; a redraw in the other order would show the old value. Without a bar the number waits in
    // the record.
    Record().progress = c.cell.as.integer;
    if (CMyStatusBar* bar = Bar()) bar->redraw();
}

// The order must match the fields array in Bar() and the indexes 0 to 4 in kMembers; otherwise a
// colour would read back as another's default.
constexpr int kSystemColours[5] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNTEXT, COLOR_HOTLIGHT, COLOR_HIGHLIGHTTEXT};

// Answers from the record, so it works without a bar. A set value comes back exactly as written,
// including bits above the 24 that painting uses.
template <int Index>
void GetColour(PropertyCall& c) {
    const std::optional<std::int64_t>& colour = Record().colours[Index];
    c.cell = Value::Integer(colour ? *colour : static_cast<std::int64_t>(GetSysColor(kSystemColours[Index])));
}
template <int Index>
void SetColour(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) Record().colours[Index] = c.cell.as.integer;  // no redraw by itself
}

constexpr std::array kMembers{
    Method("init", Init, kClass),
    Method("setPaneText", SetPaneText, kClass),
    Method("setPaneIcon", SetPaneIcon, kClass),
    Method("setPaneWidth", SetPaneWidth, kClass),
    Method("disablePane", SetPaneFlag<&StatusPane::disabled, false>, kClass),
    Method("setPaneBorder", SetPaneFlag<&StatusPane::noBorder, true>, kClass),
    Method("show", ShowBar<true>, kClass),
    Method("hide", ShowBar<false>, kClass),
    Property("progress", WriteOnly, SetProgress, kClass),
    Property("backgroundColor", GetColour<0>, SetColour<0>, kClass),
    Property("frameColor", GetColour<1>, SetColour<1>, kClass),
    Property("textColor", GetColour<2>, SetColour<2>, kClass),
    Property("progressBarColor", GetColour<3>, SetColour<3>, kClass),
    Property("progressTextColor", GetColour<4>, SetColour<4>, kClass),
};

constexpr ClassDefinition kStatusBar{
    .name = "_StatusBar_",
    .text = "[object StatusBar]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterStatusBarClass(Engine& engine) { BindClass(engine, kStatusBar); }

} // namespace lumox::objects
