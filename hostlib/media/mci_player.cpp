/*
 * Turns a script's command words and fields into MCI commands for one device. Script requests go
 * through send(), which adds the notify and wait flags and stores the result as the last error;
 * the player's own follow-up questions go through sendQuietly(), which leaves that error alone. An
 * open comes first, as it fills in the device id that later commands are addressed to, and for a
 * video device it also places the playback window. Notifications reach the script through
 * notified(), which holds a busy count so that a player destroyed by its handler is deleted only
 * afterwards.
 */
#include "hostlib/media/mci_player.h"

#include "engine/context/engine_calls.h"
#include "hostlib/player/player_host.h"

#include <digitalv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lumox::media {
namespace {

const char* TextOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
bool Given(const std::optional<std::string>& text) { return text && !text->empty(); }

// Characters pass as unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 could otherwise be.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Every MCI parameter block starts with its callback.
void SetCallback(void* params, HWND window) {
    static_cast<MCI_GENERIC_PARMS*>(params)->dwCallback = reinterpret_cast<DWORD_PTR>(window);
}

} // namespace

MciPlayer::MciPlayer(Engine& engine, HWND window) : engine_(engine), window_(window) {}

MciPlayer::~MciPlayer() {
    if (window_ != nullptr) {
        // DestroyWindow sends messages to the window's procedure before it returns, so the slot is
        // cleared first and the procedure finds zero in it. If the window went earlier,
        // windowGone() has already set window_ to null and this is skipped.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

DWORD MciPlayer::flags() const { return (notify ? MCI_NOTIFY : 0) | (wait ? MCI_WAIT : 0); }

DWORD MciPlayer::send(UINT message, DWORD extra, void* params) {
    SetCallback(params, window_);
    lastError = mciSendCommandA(device, message, flags() | extra, reinterpret_cast<DWORD_PTR>(params));
    return lastError;
}

DWORD MciPlayer::sendQuietly(UINT message, DWORD extra, void* params) const {
    SetCallback(params, window_);
    return mciSendCommandA(device, message, extra, reinterpret_cast<DWORD_PTR>(params));
}

std::uint32_t MciPlayer::status(DWORD item, DWORD extra, DWORD trackNumber) {
    MCI_STATUS_PARMS params{};
    params.dwItem = item;
    params.dwTrack = trackNumber;
    if (send(MCI_STATUS, MCI_STATUS_ITEM | extra, &params) != 0) return 0;
    // A returned 0 can be a real answer or a failure; lastError tells them apart.
    return static_cast<std::uint32_t>(params.dwReturn);
}

bool MciPlayer::capability(DWORD item) {
    MCI_GETDEVCAPS_PARMS params{};
    params.dwItem = item;
    return send(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, &params) == 0 && params.dwReturn != 0;
}

void MciPlayer::setTimeFormat(DWORD format) {
    MCI_SET_PARMS params{};
    params.dwTimeFormat = format;
    send(MCI_SET, MCI_SET_TIME_FORMAT, &params);
}

void MciPlayer::setChannel(std::int32_t value) {
    // The value is kept even if the device refuses the request or the number matches no case.
    channel = value;
    const auto audio = [this](DWORD which, DWORD onOff) {
        MCI_SET_PARMS params{};
        params.dwAudio = which;
        send(MCI_SET, MCI_SET_AUDIO | onOff, &params);
    };
    switch (value) {
    case 0: audio(MCI_SET_AUDIO_ALL, MCI_SET_ON); break;
    case 1: audio(MCI_SET_AUDIO_LEFT, MCI_SET_ON); audio(MCI_SET_AUDIO_RIGHT, MCI_SET_OFF); break;
    case 2: audio(MCI_SET_AUDIO_LEFT, MCI_SET_OFF); audio(MCI_SET_AUDIO_RIGHT, MCI_SET_ON); break;
    default: break;
    }
}

void MciPlayer::perform(const std::string& text, int& aliasCounter) {
    const std::string command = Lowered(text);
    MCI_PLAY_PARMS span{};  // play and record share their layout: callback, from, to
    DWORD spanFlags = 0;
    // A negative position means not given, so its flag is left out and MCI uses its own default; 0
    // is a real position and is sent.
    if (from >= 0) { span.dwFrom = static_cast<DWORD>(from); spanFlags |= MCI_FROM; }
    if (to >= 0) { span.dwTo = static_cast<DWORD>(to); spanFlags |= MCI_TO; }

    if (command == "open") {
        open(aliasCounter);
    } else if (command == "close") {
        close();
    } else if (command == "play") {
        send(MCI_PLAY, spanFlags, &span);
    } else if (command == "record") {
        MCI_RECORD_PARMS params{};
        params.dwFrom = span.dwFrom;
        params.dwTo = span.dwTo;
        send(MCI_RECORD, spanFlags | (recordMode ? MCI_RECORD_OVERWRITE : MCI_RECORD_INSERT), &params);
    } else if (command == "pause" || command == "resume" || command == "stop") {
        MCI_GENERIC_PARMS params{};
        send(command == "pause" ? MCI_PAUSE : command == "resume" ? MCI_RESUME : MCI_STOP, 0, &params);
    } else if (command == "step" || command == "back") {
        MCI_DGV_STEP_PARMS params{};
        params.dwFrames = static_cast<DWORD>(frames);
        move(MCI_STEP, command == "step" ? MCI_DGV_STEP_FRAMES : MCI_DGV_STEP_REVERSE, &params);
    } else if (command == "prev" || command == "next") {
        MCI_SEEK_PARMS params{};
        move(MCI_SEEK, command == "prev" ? MCI_SEEK_TO_START : MCI_SEEK_TO_END, &params);
    } else if (command == "seek") {
        MCI_SEEK_PARMS params{};
        params.dwTo = static_cast<DWORD>(to);
        move(MCI_SEEK, MCI_TO, &params);
    } else if (command == "eject") {
        MCI_SET_PARMS params{};
        send(MCI_SET, MCI_SET_DOOR_OPEN, &params);
    } else if (command == "save") {
        MCI_SAVE_PARMSA params{};
        params.lpfilename = TextOrNull(fileName);
        send(MCI_SAVE, MCI_SAVE_FILE, &params);
    } else if (command == "update") {
        update();
    } else if (command == "where") {
        where();
    }
}

void MciPlayer::open(int& aliasCounter) {
    if (!Given(alias)) {
        char made[32];
        std::snprintf(made, sizeof made, "_Lumox_MCI_%d", aliasCounter++);
        alias = made;
    }
    MCI_OPEN_PARMSA params{};
    params.lpstrDeviceType = TextOrNull(deviceType);
    params.lpstrElementName = TextOrNull(fileName);
    params.lpstrAlias = alias->c_str();
    DWORD openFlags = MCI_OPEN_ALIAS;
    if (sharable) openFlags |= MCI_OPEN_SHAREABLE;
    if (Given(deviceType)) openFlags |= MCI_OPEN_TYPE;
    if (fileName) openFlags |= MCI_OPEN_ELEMENT;
    // send() addresses the current device, so the id is set to 0 for the open and put back on
    // failure; the player then still controls what it had open before.
    const MCIDEVICEID before = device;
    device = 0;  // MCI_OPEN goes to no device
    if (send(MCI_OPEN, openFlags, &params) != 0) {
        device = before;
        return;
    }
    device = params.wDeviceID;
    // Positions set for an earlier medium don't carry over, so a script has to set them after the
    // open.
    from = -1;
    to = -1;
    // The player's own question, not the script's: no notification of its own.
    MCI_GETDEVCAPS_PARMS video{};
    video.dwItem = MCI_GETDEVCAPS_HAS_VIDEO;
    const bool hasVideo = sendQuietly(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, &video) == 0 && video.dwReturn != 0;
    if (hasVideo && window_ != nullptr) showVideo();
}

// A video device draws into the playback window, sized by the fields or by the source.
void MciPlayer::showVideo() {
    MCI_DGV_WINDOW_PARMSA target{};
    target.hWnd = window_;
    if (sendQuietly(MCI_WINDOW, MCI_DGV_WINDOW_HWND, &target) != 0) return;
    LONG w = width, h = height;
    // One missing dimension is enough to take both from the source: width 100 and height 0 give 64
    // x 48 for a 64 x 48 movie. The fields themselves stay unchanged.
    if (w == 0 || h == 0) {
        MCI_DGV_WHERE_PARMS source{};
        if (sendQuietly(MCI_WHERE, MCI_DGV_WHERE_SOURCE, &source) == 0) {
            w = source.rc.right;  // MCI's rectangles hold the size in right and bottom
            h = source.rc.bottom;
        }
    }
    MCI_DGV_PUT_PARMS put{};
    put.rc = RECT{0, 0, w, h};
    sendQuietly(MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT, &put);
    SetWindowPos(window_, nullptr, left, top, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
}

// A successful move forgets the start position.
void MciPlayer::move(UINT message, DWORD extra, void* params) {
    if (send(message, extra, params) == 0) from = -1;
}

void MciPlayer::close() {
    MCI_GENERIC_PARMS params{};
    const DWORD result = send(MCI_CLOSE, 0, &params);
    // The window is hidden whether or not the close succeeded, but the device id is cleared only
    // on success, so a failed close can be tried again.
    if (window_ != nullptr) SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    if (result == 0) device = 0;
}

// Without a playback window there is nothing to draw into: nothing is sent.
void MciPlayer::update() {
    if (window_ == nullptr) return;
    HDC dc = GetDC(window_);
    MCI_DGV_UPDATE_PARMS params{};
    params.hDC = dc;
    params.rc = RECT{0, 0, width, height};
    send(MCI_UPDATE, MCI_DGV_UPDATE_HDC | MCI_DGV_RECT, &params);
    // The DC is borrowed for this one request and has to go back whatever the result.
    ReleaseDC(window_, dc);
}

void MciPlayer::where() {
    MCI_DGV_WHERE_PARMS params{};
    if (send(MCI_WHERE, MCI_DGV_WHERE_SOURCE, &params) != 0) return;
    width = params.rc.right;
    height = params.rc.bottom;
}

void MciPlayer::resized() {
    // A child window, when there is one, is fitted to the client area and no new video rectangle
    // is sent.
    if (HWND child = GetWindow(window_, GW_CHILD)) {
        RECT client;
        GetClientRect(window_, &client);
        MoveWindow(child, 0, 0, client.right, client.bottom, TRUE);
        return;
    }
    if (device == 0) return;
    MCI_DGV_PUT_PARMS put{};
    GetClientRect(window_, &put.rc);
    sendQuietly(MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT, &put);
}

void MciPlayer::paint(HDC dc, const RECT& area) {
    if (HWND child = GetWindow(window_, GW_CHILD)) {
        InvalidateRect(child, nullptr, TRUE);
        return;
    }
    MCI_DGV_UPDATE_PARMS params{};
    params.hDC = dc;
    // MCI_WAIT makes the drawing finish before the return, while the caller's DC is still in use.
    // White fills the area if no device is open or the request fails.
    if (device != 0 && sendQuietly(MCI_UPDATE, MCI_DGV_UPDATE_HDC | MCI_DGV_UPDATE_PAINT | MCI_WAIT, &params) == 0) return;
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void MciPlayer::notified(unsigned code) {
    if (onNotify.tag != TAG_FUNCTION) return;
    // Copies: the handler may replace onNotify or end the player while it runs.
    const Value handler = onNotify;
    const Value thisValue = self;
    // The result is ignored because nothing after the call touches the player, which may be gone
    // by then.
    whileBusy([&] {
        RunPlayerEvent(engine_, [&] {
            const Value cells[2] = {Value::Integer(1), Value::Integer(code)};
            return CallValue(engine_, &thisValue, handler, 2, cells);
        });
    });
}

void MciPlayer::destroy() {
    if (device != 0) {
        MCI_GENERIC_PARMS params{};
        // A quiet close carries no notify flag, so no notification is requested for a player that
        // is going away.
        sendQuietly(MCI_CLOSE, 0, &params);
        device = 0;
    }
    destroyed_ = true;
    // Within a busy call the deletion is left to release(). No member may be touched after this
    // line.
    if (busy_ == 0) delete this;
}

bool MciPlayer::release() {
    // Busy calls can nest: with busy_ at 2 the inner release only lowers it to 1, and the outer
    // one brings it to 0 and deletes.
    if (--busy_ == 0 && destroyed_) {
        delete this;
        return false;
    }
    return !destroyed_;
}

} // namespace lumox::media
