#include "hostlib/image/twain_session.h"

#include "framework/app/win_app.h"

#include <cstring>
#include <utility>

namespace lumox::image {

using namespace twain;

namespace {
constexpr char kManufacturer[] = "Lumox Player Project";
static_assert(sizeof(kManufacturer) <= 34, "the maker name is at most 33 characters");

// A one-value container in global memory, as DAT_CAPABILITY carries it; freed with the object.
class OneValue {
public:
    OneValue(TW_UINT16 type, TW_UINT32 item) : block_(GlobalAlloc(GHND, sizeof(TW_ONEVALUE))) {
        if (auto* value = block_ ? static_cast<TW_ONEVALUE*>(GlobalLock(block_)) : nullptr) {
            *value = {type, item};
            GlobalUnlock(block_);
        }
    }
    ~OneValue() {
        if (block_) GlobalFree(block_);
    }
    OneValue(const OneValue&) = delete;
    OneValue& operator=(const OneValue&) = delete;
    HGLOBAL get() const { return block_; }

private:
    HGLOBAL block_;
};

// The block of a native transfer, copied and freed; empty for no block.
std::vector<std::uint8_t> TakeGlobalBlock(HGLOBAL block) {
    std::vector<std::uint8_t> bytes;
    if (!block) return bytes;
    const SIZE_T size = GlobalSize(block);
    if (const void* data = size > 0 ? GlobalLock(block) : nullptr) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes.assign(first, first + size);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return bytes;
}
} // namespace

TW_IDENTITY ApplicationIdentity() {
    TW_IDENTITY identity{};
    identity.Id = 0;
    identity.Version = {3, 5, TWLG_USA, TWCY_USA, "3.5"};
    identity.ProtocolMajor = TWON_PROTOCOLMAJOR;
    identity.ProtocolMinor = TWON_PROTOCOLMINOR;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(identity.Manufacturer, kManufacturer);
    std::strcpy(identity.ProductFamily, "Generic");
    std::strcpy(identity.ProductName, "Twain Test");
    return identity;
}

TwainSession& TwainSession::process() {
    static TwainSession session;
    return session;
}

TW_UINT16 TwainSession::call(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message,
                             void* data) {
    lastReturn_ = entry_(&application_, destination, group, argument, message, data);
    lastCondition_ = TWCC_SUCCESS;
    if (lastReturn_ == TWRC_FAILURE) {
        TW_STATUS status{};
        if (entry_(&application_, destination, DG_CONTROL, DAT_STATUS, MSG_GET, &status) == TWRC_SUCCESS) {
            lastCondition_ = status.ConditionCode;
        }
    }
    return lastReturn_;
}

bool TwainSession::openManager(HWND parent) {
    if (managerOpen_) return true;
    if (!library_) {
        library_ = LoadLibraryW(L"TWAIN_32.DLL");
        if (!library_) return false;
        entry_ = reinterpret_cast<DsmEntryProc>(reinterpret_cast<void*>(GetProcAddress(library_, MAKEINTRESOURCEA(1))));
        if (!entry_) {
            FreeLibrary(library_);
            library_ = nullptr;
            return false;
        }
    }
    application_ = ApplicationIdentity();
    HWND window = parent;
    if (call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window) != TWRC_SUCCESS) return false;
    parent_ = parent;
    managerOpen_ = true;
    return true;
}

bool TwainSession::selectSource() {
    if (!managerOpen_ || sourceOpen_) return false;
    TW_IDENTITY chosen = source_;
    if (!sourceSelected_ && call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen) != TWRC_SUCCESS) {
        chosen = {};
    }
    if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen) != TWRC_SUCCESS) return false;
    source_ = chosen;
    sourceSelected_ = true;
    return true;
}

bool TwainSession::acquire(ImageSink sink) {
    if (!managerOpen_ || sourceEnabled_ || transferring_) return false;
    // Without the application loop nothing would hand the source its events.
    framework::WinApp* app = framework::WinApp::current();
    if (!app) return false;
    if (!sourceOpen_) {
        TW_IDENTITY opened = source_;
        if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &opened) != TWRC_SUCCESS) return false;
        source_ = opened;
        sourceOpen_ = true;
        sourceSelected_ = true;
    }
    setTransferCount();
    TW_USERINTERFACE ui{TRUE, FALSE, parent_};
    if (call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS) return false;
    sourceEnabled_ = true;
    sink_ = std::move(sink);
    filter_ = app->addMessageFilter([this](MSG& message) { return processMessage(message); });
    return true;
}

// Any number of transfers (-1); a source that refuses the signed type with condition code 2 is
// read and set again with the unsigned one.
void TwainSession::setTransferCount() {
    if (setTransferCountAs(TWTY_INT16, static_cast<TW_UINT16>(-1))) return;
    if (lastCondition_ != TWCC_LOWMEMORY) return;
    TW_CAPABILITY current{CAP_XFERCOUNT, TWON_ONEVALUE, nullptr};
    if (call(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &current) == TWRC_SUCCESS && current.hContainer) {
        GlobalFree(current.hContainer);
    }
    setTransferCountAs(TWTY_UINT16, 0xFFFF);
}

bool TwainSession::setTransferCountAs(TW_UINT16 type, TW_UINT32 value) {
    OneValue container(type, value);
    if (!container.get()) return false;
    TW_CAPABILITY capability{CAP_XFERCOUNT, TWON_ONEVALUE, container.get()};
    return call(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability) == TWRC_SUCCESS;
}

bool TwainSession::processMessage(MSG& message) {
    if (!sourceEnabled_) return false;
    TW_EVENT event{&message, MSG_NULL};
    const TW_UINT16 result = call(&source_, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    if (event.TWMessage == MSG_XFERREADY) transfer();
    else if (event.TWMessage == MSG_CLOSEDSREQ) disableSource();
    return result == TWRC_DSEVENT;
}

// Every pending transfer, then the images to the sink. A nested MSG_XFERREADY (from a sink
// that pumps messages) is ignored while this runs.
void TwainSession::transfer() {
    if (transferring_) return;
    transferring_ = true;
    std::vector<std::vector<std::uint8_t>> images;
    for (bool more = true; more && sourceEnabled_;) {
        TW_IMAGEINFO info{};
        TW_UINT16 result = call(&source_, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
        if (result == TWRC_SUCCESS) {
            TW_UINT32 block = 0;
            result = call(&source_, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &block);
            HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<UINT_PTR>(block));
            if (result == TWRC_XFERDONE) {
                std::vector<std::uint8_t> dib = TakeGlobalBlock(memory);
                if (!dib.empty()) images.push_back(std::move(dib));
            } else if (memory) {
                GlobalFree(memory);  // a source that left a block behind
            }
        }
        TW_PENDINGXFERS pending{};
        if (result == TWRC_XFERDONE || result == TWRC_CANCEL) {
            // The transfer ends (back to the source's state 6) before anything else is asked.
            if (call(&source_, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) pending.Count = 0;
        } else {
            pending.Count = 1;  // a failed step: nothing is known of what remains
        }
        // A cancelled or failed transfer drops the ones still pending.
        if (result != TWRC_XFERDONE && pending.Count != 0) {
            call(&source_, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
            pending.Count = 0;
        }
        more = pending.Count != 0;
    }
    transferring_ = false;
    // The sink may run script code, which may close the session: it gets its own copy.
    ImageSink sink = sink_;
    for (std::vector<std::uint8_t>& dib : images) {
        if (sink) sink(std::move(dib));
    }
}

void TwainSession::disableSource() {
    if (!sourceEnabled_) return;
    TW_USERINTERFACE ui{FALSE, FALSE, parent_};
    if (call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS) return;
    stopFiltering();
}

void TwainSession::stopFiltering() {
    sourceEnabled_ = false;
    if (framework::WinApp* app = framework::WinApp::current(); app && filter_ != 0) app->removeMessageFilter(filter_);
    filter_ = 0;
}

void TwainSession::closeSource() {
    disableSource();
    stopFiltering();  // a source that refused to be disabled gets no more events either
    if (!sourceOpen_) return;
    call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source_);
    sourceOpen_ = false;
}

void TwainSession::close() {
    if (!library_) return;
    closeSource();
    if (managerOpen_) {
        HWND window = parent_;
        call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window);
        managerOpen_ = false;
    }
    sink_ = nullptr;
    sourceSelected_ = false;
    source_ = {};
    parent_ = nullptr;
    FreeLibrary(library_);
    library_ = nullptr;
    entry_ = nullptr;
}

} // namespace lumox::image
