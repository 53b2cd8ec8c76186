// The test source's entry point. It runs inside the application's process: the settings are
// read at every MSG_OPENDS from the file LUMOX_TWAIN_SETTINGS names (one 4 x 3 image without
// it), and every call is logged to the file LUMOX_TWAIN_LOG names, in the stand-in's log style
// (tab-separated fields, the event first):
//
//   Identity  Get                          the manager asked for the identity
//   OpenDS    ok|refused                   MSG_OPENDS
//   CloseDS
//   Capability  Set|Get  cap  type  value  ok|refused   DAT_CAPABILITY
//   EnableDS  showUI  modal  |  DisableDS
//   Notify    XferReady|CloseDSReq  ok|failed   a message sent to the application via the manager
//   ImageInfo  n  width  height            DAT_IMAGEINFO of transfer n (from 1)
//   Transfer  n  done|cancel|malformed     DAT_IMAGENATIVEXFER
//   EndXfer   pending                      MSG_ENDXFER and the transfers still pending
//   ResetXfers                             MSG_RESET of the pending transfers
//   Status    condition                    DAT_STATUS
//   Unknown   group  argument  message     anything else (answered TWRC_FAILURE, bad protocol)
#include <windows.h>

#include "hostlib/image/twain_protocol.h"
#include "standin/core/log_line.h"
#include "standin/twain-source/source_settings.h"

#include <cstring>
#include <string>
#include <vector>

using namespace lumox::twain;
using lumox::standin::SourceSettings;

namespace {

// The state of one session, shared by the handlers below. MSG_OPENDS resets it, MSG_ENABLEDS sets
// the transfer counters, Image reads them and DAT_PENDINGXFERS moves them on. With three images it
// starts at next 0, pending 3 and stands at next 1, pending 2 after the first MSG_ENDXFER.
struct SourceState {
    SourceSettings settings;
    TW_IDENTITY self{};         // as the manager gave it at MSG_OPENDS (its id)
    TW_IDENTITY application{};  // who opened the source
    bool open = false;
    bool enabled = false;
    std::size_t next = 0;       // the next image to transfer
    // Image serves nothing while this is 0.
    std::size_t pending = 0;
    // Why the latest failing call failed; held until DAT_STATUS reads it or the source is opened
    // again.
    TW_UINT16 condition = TWCC_SUCCESS;
};

// One instance for the process, so another MSG_OPENDS replaces the session before it.
SourceState state;

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
    // When the buffer is too small the call returns the size it needs, which is not below the
    // buffer's size; such a value counts as not set instead of being cut off.
    return length > 0 && length < std::size(buffer) ? std::wstring(buffer, length) : std::wstring();
}

void Log(const std::vector<std::string>& fields) {
    const std::wstring path = Environment(L"LUMOX_TWAIN_LOG");
    if (path.empty()) return;
    const std::string line = lumox::standin::FormatLogLine(fields);
    // With append access alone the write lands at the end of the file, and OPEN_ALWAYS creates the
    // file for the first line.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

SourceSettings ReadSettings() {
    const std::wstring path = Environment(L"LUMOX_TWAIN_SETTINGS");
    SourceSettings defaults;
    // This one default image applies only when no file is named or it cannot be opened. Once a
    // file is open, its text alone goes to the parser, even if it is empty.
    defaults.images.push_back({});
    if (path.empty()) return defaults;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return defaults;
    std::string text(4096, '\0');
    DWORD read = 0;
    const BOOL ok = ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to the bytes really read, so the parser does not see the zero filler; a
    // failed read gives empty text.
    text.resize(ok ? read : 0);
    return lumox::standin::ParseSourceSettings(text);
}

void FixedIdentity(TW_IDENTITY& identity) {
    // The id belongs to the manager, so it is carried over the reset of the other fields.
    const TW_UINT32 id = identity.Id;
    identity = {};
    identity.Id = id;
    identity.Version = {1, 0, TWLG_USA, TWCY_USA, "1.0"};
    identity.ProtocolMajor = TWON_PROTOCOLMAJOR;
    identity.ProtocolMinor = TWON_PROTOCOLMINOR;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(identity.Manufacturer, "Lumox");
    std::strcpy(identity.ProductFamily, "Test");
    std::strcpy(identity.ProductName, "Lumox Test Source");
}

// Tells the application through the manager (DAT_NULL), which queues the message for its next
// MSG_PROCESSEVENT.
void Notify(TW_UINT16 message, const char* name) {
    // Looks only for a manager already loaded in this process and takes no reference to it.
    // Without one, the message is logged as failed and the caller carries on.
    HMODULE manager = GetModuleHandleW(L"twain_32.dll");
    auto entry = manager ? reinterpret_cast<DsmEntryProc>(reinterpret_cast<void*>(GetProcAddress(manager, MAKEINTRESOURCEA(1))))
                         : nullptr;
    // The source is the sender and the application the receiver, so both identities must have been
    // stored by MSG_OPENDS.
    const bool sent = entry && entry(&state.self, &state.application, DG_CONTROL, DAT_NULL, message, nullptr) == TWRC_SUCCESS;
    Log({"Notify", name, sent ? "ok" : "failed"});
}

// Records the reason and gives the return code for it, so a handler can write "return Fail(...)".
// Later successful calls do not clear the reason.
TW_UINT16 Fail(TW_UINT16 condition) {
    state.condition = condition;
    return TWRC_FAILURE;
}

std::string TypeName(TW_UINT16 type) {
    if (type == TWTY_INT16) return "INT16";
    if (type == TWTY_UINT16) return "UINT16";
    return std::to_string(type);
}

// Answers for the transfer count only. A set is checked and logged but not stored, so a get
// reports 65535 whatever was set before.
TW_UINT16 Capability(TW_UINT16 message, TW_CAPABILITY* capability) {
    if (!capability || capability->Cap != CAP_XFERCOUNT) return Fail(TWCC_BADPROTOCOL);
    if (message == MSG_GET || message == MSG_GETCURRENT) {
        // The container passes to the application, which frees it after reading.
        HGLOBAL container = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
        if (!container) return Fail(TWCC_LOWMEMORY);
        auto* value = static_cast<TW_ONEVALUE*>(GlobalLock(container));
        *value = {TWTY_UINT16, 0xFFFF};
        GlobalUnlock(container);
        capability->ConType = TWON_ONEVALUE;
        capability->hContainer = container;
        Log({"Capability", "Get", "XferCount", "UINT16", "65535", "ok"});
        return TWRC_SUCCESS;
    }
    // Here the container stays the caller's: it is locked, copied and unlocked, but not freed.
    if (message != MSG_SET || capability->ConType != TWON_ONEVALUE || !capability->hContainer) return Fail(TWCC_BADPROTOCOL);
    const auto* value = static_cast<const TW_ONEVALUE*>(GlobalLock(capability->hContainer));
    if (!value) return Fail(TWCC_BADPROTOCOL);
    // Copied so that the lock is released before the strings below are built, which may throw.
    const TW_ONEVALUE item = *value;
    GlobalUnlock(capability->hContainer);
    // The item is 32 bits wide but carries a 16-bit value. 0xFFFF is logged as -1 when its type is
    // INT16 and as 65535 otherwise.
    const std::string number = item.ItemType == TWTY_INT16 ? std::to_string(static_cast<TW_INT16>(item.Item))
                                                           : std::to_string(item.Item & 0xFFFF);
    // Lets a test see how the application copes with a source that rejects the signed type; the
    // same number sent as UINT16 is accepted.
    const bool refused = item.ItemType == TWTY_INT16 && state.settings.refuseInt16;
    Log({"Capability", "Set", "XferCount", TypeName(item.ItemType), number, refused ? "refused" : "ok"});
    return refused ? Fail(TWCC_LOWMEMORY) : TWRC_SUCCESS;
}

TW_UINT16 Control(TW_IDENTITY* origin, TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data) {
    switch (argument) {
    case DAT_IDENTITY:
        if (message == MSG_GET && data) {
            FixedIdentity(*static_cast<TW_IDENTITY*>(data));
            Log({"Identity", "Get"});
            return TWRC_SUCCESS;
        }
        if (message == MSG_OPENDS && data) {
            // Clears counters, identities and the last condition first, so nothing from an earlier
            // session leaks into this one, even when the open is refused.
            state = {};
            state.settings = ReadSettings();
            if (state.settings.refuseOpen) {
                Log({"OpenDS", "refused"});
                return Fail(TWCC_BUMMER);
            }
            // Copied because Notify needs both identities long after this call has returned.
            state.self = *static_cast<TW_IDENTITY*>(data);
            if (origin) state.application = *origin;
            state.open = true;
            Log({"OpenDS", "ok"});
            return TWRC_SUCCESS;
        }
        if (message == MSG_CLOSEDS) {
            state.open = state.enabled = false;
            Log({"CloseDS"});
            return TWRC_SUCCESS;
        }
        break;
    case DAT_CAPABILITY:
        return Capability(message, static_cast<TW_CAPABILITY*>(data));
    case DAT_STATUS:
        if (message == MSG_GET && data) {
            static_cast<TW_STATUS*>(data)->ConditionCode = state.condition;
            Log({"Status", std::to_string(state.condition)});
            // Reading uses the condition up: a second MSG_GET reports success.
            state.condition = TWCC_SUCCESS;
            return TWRC_SUCCESS;
        }
        break;
    case DAT_USERINTERFACE:
        if (message == MSG_ENABLEDS && data) {
            const auto* ui = static_cast<const TW_USERINTERFACE*>(data);
            Log({"EnableDS", ui->ShowUI ? "true" : "false", ui->ModalUI ? "true" : "false"});
            state.enabled = true;
            // The counters are set before Notify, so they are ready when the application reacts to
            // the message. Enabling again starts over from the first image.
            state.next = 0;
            state.pending = state.settings.images.size();
            // With no images there is nothing to announce, so the application is asked to close
            // the source at once.
            Notify(state.pending > 0 ? MSG_XFERREADY : MSG_CLOSEDSREQ, state.pending > 0 ? "XferReady" : "CloseDSReq");
            return TWRC_SUCCESS;
        }
        if (message == MSG_DISABLEDS) {
            state.enabled = false;
            Log({"DisableDS"});
            return TWRC_SUCCESS;
        }
        break;
    case DAT_EVENT:
        if (message == MSG_PROCESSEVENT && data) {
            // The return code tells the application to dispatch the window message itself.
            static_cast<TW_EVENT*>(data)->TWMessage = MSG_NULL;
            return TWRC_NOTDSEVENT;  // every event of this source comes through the manager
        }
        break;
    case DAT_PENDINGXFERS:
        if (data && (message == MSG_ENDXFER || message == MSG_RESET)) {
            auto* pending = static_cast<TW_PENDINGXFERS*>(data);
            if (message == MSG_ENDXFER) {
                // Guards the unsigned counter: an extra MSG_ENDXFER leaves it at 0 instead of
                // wrapping round.
                if (state.pending > 0) --state.pending;
                ++state.next;
                Log({"EndXfer", std::to_string(state.pending)});
            } else {
                // The index stays where it is; pending at 0 is enough to make Image refuse further
                // requests.
                state.pending = 0;
                Log({"ResetXfers"});
            }
            pending->Count = static_cast<TW_UINT16>(state.pending);
            // Reached by the last MSG_ENDXFER or by a reset. With two images the first MSG_ENDXFER
            // leaves 1 and sends nothing, the second leaves 0 and asks the application to close
            // the source.
            if (state.pending == 0) Notify(MSG_CLOSEDSREQ, "CloseDSReq");
            return TWRC_SUCCESS;
        }
        break;
    default:
        break;
    }
    Log({"Unknown", "control", std::to_string(argument), std::to_string(message)});
    return Fail(TWCC_BADPROTOCOL);
}

TW_UINT16 Image(TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data) {
    // A freshly opened source has pending 0, so requests made before MSG_ENABLEDS end here as a
    // sequence error. The index check also protects the access to images below.
    if (message != MSG_GET || !data || state.pending == 0 || state.next >= state.settings.images.size()) {
        Log({"Unknown", "image", std::to_string(argument), std::to_string(message)});
        return Fail(TWCC_SEQERROR);
    }
    // Nothing here moves the index on: image info and transfer refer to the same image, however
    // often they are asked for, until MSG_ENDXFER.
    const auto& image = state.settings.images[state.next];
    // Log lines and settings count transfers from 1, so index 0 is transfer 1.
    const int number = static_cast<int>(state.next) + 1;
    if (argument == DAT_IMAGEINFO) {
        auto* info = static_cast<TW_IMAGEINFO*>(data);
        *info = {};
        info->XResolution = {96, 0};
        info->YResolution = {96, 0};
        info->ImageWidth = image.width;
        info->ImageLength = image.height;
        info->SamplesPerPixel = 3;
        info->BitsPerSample[0] = info->BitsPerSample[1] = info->BitsPerSample[2] = 8;
        info->BitsPerPixel = 24;
        info->PixelType = 2;  // RGB
        Log({"ImageInfo", std::to_string(number), std::to_string(image.width), std::to_string(image.height)});
        return TWRC_SUCCESS;
    }
    if (argument == DAT_IMAGENATIVEXFER) {
        // With cancelTransfer 2 the second image is cancelled. It still counts as pending until
        // the application sends MSG_ENDXFER, as after a finished transfer.
        if (number == state.settings.cancelTransfer) {
            Log({"Transfer", std::to_string(number), "cancel"});
            return TWRC_CANCEL;
        }
        const bool malformed = number == state.settings.malformedTransfer;
        const std::vector<std::uint8_t> dib = lumox::standin::SourceImageDib(image, malformed);
        // The application receives this handle through data and has to free it.
        HGLOBAL block = GlobalAlloc(GHND, dib.size());
        if (!block) return Fail(TWCC_LOWMEMORY);
        std::memcpy(GlobalLock(block), dib.data(), dib.size());
        GlobalUnlock(block);
        *static_cast<TW_UINT32*>(data) = static_cast<TW_UINT32>(reinterpret_cast<UINT_PTR>(block));
        Log({"Transfer", std::to_string(number), malformed ? "malformed" : "done"});
        return TWRC_XFERDONE;
    }
    Log({"Unknown", "image", std::to_string(argument), std::to_string(message)});
    return Fail(TWCC_BADPROTOCOL);
}

} // namespace

// The manager calls this for each operation; the group picks the handler, and data is cast there
// to the structure that the argument implies.
extern "C" TW_UINT16 WINAPI DS_Entry(TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message,
                                     TW_MEMREF data) {
    // No exception may cross into the C caller. The strings and vectors used below can run out of
    // memory, so whatever is thrown is reported as low memory.
    try {
        if (group == DG_CONTROL) return Control(origin, argument, message, data);
        if (group == DG_IMAGE) return Image(argument, message, data);
        Log({"Unknown", std::to_string(group), std::to_string(argument), std::to_string(message)});
        return Fail(TWCC_BADPROTOCOL);
    } catch (...) {
        return Fail(TWCC_LOWMEMORY);
    }
}
