/*
 * Receives OLE drags over the movie's control window and passes them to script handlers.
 * EnableDropTarget registers the single static DropTarget for the window; the system then calls
 * DragEnter, any number of DragOver, and at last DragLeave or Drop. DragEnter remembers which
 * formats are offered, so that DragOver need not ask again, while Drop asks the dropped object
 * afresh. Dropped data is copied out of its HGLOBAL by BlockOf and parsed by the bounded readers
 * before a handler sees it, and each handler is reached through CallDragHandler.
 */
#include "shell/objects/drop_target.h"

#include "engine/arrays/array_record.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/drag_source.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"

#include <shlobj.h>

#include <cstring>

namespace lumox::objects {
namespace {

constexpr std::size_t kPathLimit = 259;  // bytes before the NUL of a 260-byte buffer

// What a data object offers, and what it can give.
struct Offer {
    // Both text forms are kept apart because Drop ranks them differently: Unicode text goes before
    // files, ANSI text displaces them.
    bool unicodeText = false, ansiText = false, files = false;
    bool text() const { return unicodeText || ansiText; }
    bool any() const { return text() || files; }
};

FORMATETC FormatOf(CLIPFORMAT format) { return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC wanted = FormatOf(format);
    // A null data object offers nothing, so DragEnter can pass its argument on unchecked.
    return data != nullptr && data->QueryGetData(&wanted) == S_OK;
}

Offer OfferOf(IDataObject* data) {
    return Offer{Offers(data, CF_UNICODETEXT), Offers(data, CF_TEXT), Offers(data, CF_HDROP)};
}

// Copies a format's bytes into a vector of our own, so that the medium can be released at once.
// Gives none when the object refuses the format, hands over another kind of medium or the block
// can't be locked.
std::optional<std::vector<std::uint8_t>> BlockOf(IDataObject* data, CLIPFORMAT format) {
    FORMATETC wanted = FormatOf(format);
    STGMEDIUM medium{};
    if (data->GetData(&wanted, &medium) != S_OK) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> block;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
        // GlobalSize may be larger than the size asked for at allocation, so the copy can end in
        // stray bytes; the readers stop at a NUL and not at the block's end.
        const SIZE_T size = GlobalSize(medium.hGlobal);
        if (const void* bytes = GlobalLock(medium.hGlobal)) {
            block.emplace(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
            GlobalUnlock(medium.hGlobal);
        }
    }
    // Reached on every path after a successful GetData, also for an unexpected medium, since the
    // receiver has to release it.
    ReleaseStgMedium(&medium);
    return block;
}

// Reads text up to its first NUL and gives none when there is no NUL within the size. An odd byte
// at the end is left out: 7 bytes read as char16_t make 3 units. The bytes are copied before the
// search, so `bytes` need not be aligned for Unit, as it may not be inside a DROPFILES block with
// an odd offset.
template <typename Unit>
std::optional<std::basic_string<Unit>> TerminatedIn(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t units = size / sizeof(Unit);
    std::basic_string<Unit> text(units, Unit{});
    if (units != 0) std::memcpy(text.data(), bytes, units * sizeof(Unit));
    const std::size_t end = text.find(Unit{});
    if (end == std::basic_string<Unit>::npos) return std::nullopt;
    text.resize(end);
    return text;
}

std::string AnsiOfWide(const std::u16string& text) {
    // WideCharToMultiByte fails on a length of 0, so empty text is answered here.
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
    // The first call measures, the second fills. The length is passed without the NUL, so the
    // result doesn't count one either; a failed measurement gives an empty string.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

// The frame's engine while its handlers may run.
Engine* FrameEngine() {
    mainframe::CMainFrame* frame = CurrentFrame();
    ScriptContext* context = frame != nullptr ? frame->bridge().context() : nullptr;
    if (context == nullptr || context->engine == nullptr || context->engine->heap.finalizing) return nullptr;
    return context->engine;
}

// Calls a handler with this = "_DragDrop_" and the argument `make` builds (none when null).
template <typename Make>
void CallDragHandler(DragHandler index, Make make) {
    Engine* engine = FrameEngine();
    if (engine == nullptr) return;
    const Value handler = ShellGlobal(*engine, kDragHandlerGlobals[index]);
    if (handler.tag != TAG_FUNCTION) return;
    const Value self = ShellGlobal(*engine, "_DragDrop_");
    RunPlayerEvent(*engine, [&] {
        // Cell 0 is reserved for the argument count, which is known only after `make` has appended
        // its values: one dropped text makes two cells, and cell 0 becomes 1.
        std::vector<Value> cells{Value::Integer(0)};
        // `make` runs inside the player event, so script strings and arrays are created only when
        // there is a function to receive them.
        make(*engine, cells);
        cells[0] = Value::Integer(static_cast<std::int64_t>(cells.size() - 1));
        return CallValue(*engine, &self, handler, static_cast<std::uint32_t>(cells.size()), cells.data());
    });
}
void CallDragHandler(DragHandler index) {
    CallDragHandler(index, [](Engine&, std::vector<Value>&) {});
}

// Its counts are constants because the object is a function-local static that no Release may
// destroy; QueryInterface can therefore hand out the pointer without AddRef.
class DropTarget final : public IDropTarget {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One object for the run: the counts only keep COM's rules.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        offer_ = OfferOf(data);
        // Both handlers run, files first, when the object offers files and text.
        if (offer_.files) CallDragHandler(kOnDragEnterFiles);
        if (offer_.text()) CallDragHandler(kOnDragEnterText);
        return Answer(effect);
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        if (offer_.files) CallDragHandler(kOnDragOverFiles);
        if (offer_.text()) CallDragHandler(kOnDragOverText);
        return Answer(effect);
    }
    STDMETHODIMP DragLeave() override {
        offer_ = {};
        CallDragHandler(kOnDragLeave);
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        // A drop ends the drag without a DragLeave, so the remembered offer is cleared here too.
        offer_ = {};
        const bool accepted = data != nullptr && DropData(data);
        if (effect != nullptr) *effect = accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

private:
    HRESULT Answer(DWORD* effect) const {
        // The answer follows from the formats alone; what a handler returns does not change it.
        if (effect != nullptr) *effect = offer_.any() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

    // Accepts the drop even when no handler is set, since the text itself was readable.
    static bool DropText(std::u16string text) {
        CallDragHandler(kOnDropText, [&](Engine& engine, std::vector<Value>& cells) {
            cells.push_back(StringFromWide(engine, text));
        });
        return true;
    }

    static bool DropData(IDataObject* data) {
        const Offer offer = OfferOf(data);
        // Unicode text decides alone once it is offered: if its block is malformed, the drop is
        // refused and neither files nor ANSI text are tried.
        if (offer.unicodeText) {
            const auto block = BlockOf(data, CF_UNICODETEXT);
            const auto text = block ? WideTextOfBlock(*block) : std::nullopt;
            return text && DropText(*text);
        }
        // A source that offers files together with CF_TEXT gets its text dropped, although
        // DragEnter has run the files handler for it.
        if (offer.files && !offer.ansiText) {
            const auto block = BlockOf(data, CF_HDROP);
            const auto paths = block ? PathsOfDropFiles(*block) : std::nullopt;
            // A well-formed list without a path is refused as well, so the handler never gets an
            // empty array.
            if (!paths || paths->empty()) return false;
            CallDragHandler(kOnDropFiles, [&](Engine& engine, std::vector<Value>& cells) {
                ArrayRecord* list = NewArray(engine);
                cells.push_back(Value::Array(list));  // on the cell list before it grows
                std::uint64_t i = 0;
                for (const std::string& path : *paths) ArrayPut(engine, list, i++, StringFromAnsi(engine, path));
            });
            return true;
        }
        if (offer.ansiText) {
            const auto block = BlockOf(data, CF_TEXT);
            const auto text = block ? AnsiTextOfBlock(*block) : std::nullopt;
            if (!text) return false;
            CallDragHandler(kOnDropText, [&](Engine& engine, std::vector<Value>& cells) {
                cells.push_back(StringFromAnsi(engine, *text));
            });
            return true;
        }
        return false;
    }

    Offer offer_;
};

DropTarget& Target() {
    static DropTarget target;
    return target;
}

// The window that the target is registered for, or null. Enable, disable and the enabled query all
// work on this one record.
struct Registration {
    HWND window = nullptr;
};
Registration& Registered() {
    static Registration registration;
    return registration;
}

} // namespace

std::optional<std::u16string> WideTextOfBlock(const std::vector<std::uint8_t>& block) {
    return TerminatedIn<char16_t>(block.data(), block.size());
}

std::optional<std::string> AnsiTextOfBlock(const std::vector<std::uint8_t>& block) {
    return TerminatedIn<char>(block.data(), block.size());
}

// Walks the names that follow the header, each ended by a NUL, with an empty name closing the
// list. ANSI names `a`, `b` take 5 bytes: 2 are used, then 2, then the last NUL ends the loop with
// two paths. One unfinished name refuses the whole list.
std::optional<std::vector<std::string>> PathsOfDropFiles(const std::vector<std::uint8_t>& block) {
    DROPFILES header{};
    if (block.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, block.data(), sizeof header);
    // The offset comes from the sender: it must lie behind the header and leave at least one byte,
    // or the subtraction below would wrap around.
    if (header.pFiles < sizeof header || header.pFiles >= block.size()) return std::nullopt;
    const std::uint8_t* names = block.data() + header.pFiles;
    std::size_t left = block.size() - header.pFiles;
    std::vector<std::string> paths;
    while (true) {
        std::string path;
        std::size_t used = 0;
        if (header.fWide) {
            const auto name = TerminatedIn<char16_t>(names, left);
            if (!name) return std::nullopt;
            // Counted in source bytes with the NUL, before conversion and cutting change the
            // path's length.
            used = (name->size() + 1) * sizeof(char16_t);
            path = AnsiOfWide(*name);
        } else {
            const auto name = TerminatedIn<char>(names, left);
            if (!name) return std::nullopt;
            used = name->size() + 1;
            path = *name;
        }
        if (used == (header.fWide ? sizeof(char16_t) : 1)) break;  // the list's closing NUL
        if (path.size() > kPathLimit) path.resize(kPathLimit);
        paths.push_back(std::move(path));
        // `used` never exceeds `left`, because the NUL was found within it. When the closing NUL
        // is missing, `left` reaches 0 and the next read gives none.
        names += used;
        left -= used;
    }
    return paths;
}

IDropTarget* MovieDropTarget() { return &Target(); }

bool EnableDropTarget() {
    mainframe::CMainFrame* frame = CurrentFrame();
    if (frame == nullptr || !frame->control.exists() || frame->control.handle() == nullptr) return false;
    HWND window = frame->control.handle();
    if (Registered().window == window) return true;
    // OLE must be initialized on this thread, or registration fails and false is returned.
    if (FAILED(RegisterDragDrop(window, &Target()))) return false;
    // Recorded only after success, so that DropTargetEnabled doesn't report a window that was
    // refused.
    Registered().window = window;
    frame->control.revokeDropTarget = [] { DisableDropTarget(); };
    frame->control.dragOut = DragOutOfMovie;
    return true;
}

void DisableDropTarget() {
    Registration& r = Registered();
    if (r.window == nullptr) return;
    // A destroyed window can't be revoked; then only the record is cleared. A second call finds
    // null and does nothing.
    if (IsWindow(r.window)) RevokeDragDrop(r.window);
    r.window = nullptr;
}

bool DropTargetEnabled() {
    Registration& r = Registered();
    // Forgets a window that was destroyed without a revoke, so even this query can change the
    // record.
    if (r.window != nullptr && !IsWindow(r.window)) r.window = nullptr;
    return r.window != nullptr;
}

} // namespace lumox::objects
