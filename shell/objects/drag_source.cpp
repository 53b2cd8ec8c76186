/*
 * Turns a script value into clipboard-format byte blocks and runs the system's drag loop over
 * them. DragOutOfMovie asks the script's handler for the value, DragBlocksOf copies it into plain
 * bytes while the engine is certain to be there, and DragOut wraps the bytes in a
 * reference-counted DragData and drives DoDragDrop with a DragSource on the stack. From the copy
 * on, nothing touches the engine, so the loop may outlast it.
 */
#include "shell/objects/drag_source.h"

#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/image/image_class.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/drop_target.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace lumox::objects {
namespace {

// Owns its blocks and counts references, since a receiver may hold the object longer than the drag
// loop lasts. The count is a plain integer without interlocking, so references must be taken and
// released on one thread.
class DragData final : public IDataObject {
public:
    explicit DragData(DragBlocks blocks) : blocks_(std::move(blocks)) {}

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *object = static_cast<IDataObject*>(this);
            // COM's rule: a pointer handed out carries its own reference, which the caller
            // releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is copied first, because after `delete this` the member can no longer be read.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (medium == nullptr) return E_POINTER;
        // The format is checked before anything is allocated, so a refused request leaves the
        // medium untouched.
        const std::vector<std::uint8_t>* bytes = find(format);
        if (bytes == nullptr) return DV_E_FORMATETC;
        // Each call gives a new copy. With pUnkForRelease null in the medium, the receiver frees
        // the block through ReleaseStgMedium, and blocks_ stays ours.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        if (block == nullptr) return E_OUTOFMEMORY;
        if (void* target = GlobalLock(block)) {
            std::memcpy(target, bytes->data(), bytes->size());
            GlobalUnlock(block);
        }
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override { return find(format) != nullptr ? S_OK : DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // A null target device with this result means that the format is already in its general
        // form, as the data does not depend on a device.
        if (out != nullptr) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (formats == nullptr) return E_POINTER;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> list;
        // An lindex of -1 stands for the whole content, and the fields match what find accepts.
        for (const auto& [format, bytes] : blocks_) list.push_back(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    const std::vector<std::uint8_t>* find(const FORMATETC* format) const {
        // tymed is a set of bits, so a request for HGLOBAL or stream together is served too, with
        // HGLOBAL.
        if (format == nullptr || !(format->tymed & TYMED_HGLOBAL) || format->dwAspect != DVASPECT_CONTENT) return nullptr;
        for (const auto& [offered, bytes] : blocks_)
            if (offered == format->cfFormat) return &bytes;
        return nullptr;
    }

    // Private, so that the object can't be put on the stack or deleted past Release.
    ~DragData() = default;
    DragBlocks blocks_;
    // Starts at 1: the creator holds the first reference and must release it.
    ULONG references_ = 1;
};

class DragSource final : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the drag loop.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Escape is tested before the button, so pressing it while letting go cancels the drag.
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

std::vector<std::uint8_t> BytesOf(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(p, p + size);
}

} // namespace

DragBlocks DragBlocksOf(Engine& engine, const Value& value) {
    DragBlocks blocks;
    // An image is offered as CF_DIB alone, without a text form beside it.
    if (auto dib = PackedDibOfValue(value)) {
        blocks.emplace_back(static_cast<CLIPFORMAT>(CF_DIB), std::move(*dib));
        return blocks;
    }
    const Value text = ToString(engine, value);
    const std::string ansi = StringToAnsi(text);
    const std::u16string wide = StringToWide(text);
    // The terminating NUL belongs to both formats, hence the added unit: the text "ab" makes 3
    // bytes here and 6 bytes as CF_UNICODETEXT.
    blocks.emplace_back(static_cast<CLIPFORMAT>(CF_TEXT), BytesOf(ansi.c_str(), ansi.size() + 1));
    blocks.emplace_back(static_cast<CLIPFORMAT>(CF_UNICODETEXT), BytesOf(wide.c_str(), (wide.size() + 1) * sizeof(char16_t)));
    return blocks;
}

IDataObject* NewDragData(DragBlocks blocks) { return new DragData(std::move(blocks)); }

DWORD DragOut(DragBlocks blocks) {
    IDataObject* data = NewDragData(std::move(blocks));
    DragSource source;
    DWORD effect = DROPEFFECT_NONE;
    // The effect counts only after a real drop. A cancel or an error gives DROPEFFECT_NONE,
    // whatever was last written to the variable.
    if (DoDragDrop(data, &source, DROPEFFECT_COPY, &effect) != DRAGDROP_S_DROP) effect = DROPEFFECT_NONE;
    // Gives up the creator's reference; the object lives on if a receiver still holds one.
    data->Release();
    return effect;
}

void DragOutOfMovie() {
    // DisableDropTarget leaves the control's dragOut slot set, so the enabled state has to be
    // asked here.
    if (!DropTargetEnabled()) return;
    mainframe::CMainFrame* frame = CurrentFrame();
    ScriptContext* context = frame != nullptr ? frame->bridge().context() : nullptr;
    if (context == nullptr || context->engine == nullptr || context->engine->heap.finalizing) return;
    Engine& engine = *context->engine;
    const Value handler = ShellGlobal(engine, kDragHandlerGlobals[kOnDragGetData]);
    if (handler.tag != TAG_FUNCTION) return;
    const Value self = ShellGlobal(engine, "_DragDrop_");
    DragBlocks blocks;
    bool ran = false;
    RunPlayerEvent(engine, [&] {
        // The first cell holds the argument count, here 0, so one cell is passed in all.
        const Value cells[1] = {Value::Integer(0)};
        const int result = CallValue(engine, &self, handler, 1, cells);
        // Read inside the call: afterwards the engine may be gone.
        if (result == 1) {
            blocks = DragBlocksOf(engine, engine.lastResult);
            ran = true;
        }
        return result;
    });
    // `ran` stays false when the handler did not finish with 1, and then no drag starts.
    if (ran) DragOut(std::move(blocks));
}

} // namespace lumox::objects
