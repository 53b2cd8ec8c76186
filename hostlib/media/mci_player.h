// One MCI player: the device it opened, the texts and numbers the script set, its playback window
// and its notification handler. Every command and request it sends carries the notify and wait
// flags the script chose and the playback window as callback window, and keeps its result code as
// the last error.
//
// The playback window's procedure calls the handler; the handler may end its own player (delete
// it, or drop the last reference and collect). While a handler or a member that may run script
// code is in progress the player is busy: a destroy then only closes the device, and the window and
// the player go once the last busy call is over.
#pragma once

#include "engine/value/value.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumox {

struct Engine;

namespace media {

class MciPlayer {
public:
    // `window`: the playback window, or null without one (no main view).
    MciPlayer(Engine& engine, HWND window);
    ~MciPlayer();
    MciPlayer(const MciPlayer&) = delete;
    MciPlayer& operator=(const MciPlayer&) = delete;

    // The destroy slot: closes an open device; the player and its window go now, or when the busy
    // call in progress is over.
    void destroy();

    // Runs `work`; false when the player was destroyed meanwhile (it is gone then).
    template <typename Work>
    bool whileBusy(Work&& work) {
        ++busy_;
        work();
        return release();
    }

    // The command a script assigned ("open", "play" ...), compared without case; `aliasCounter`
    // numbers the aliases "open" makes. Anything else does nothing.
    void perform(const std::string& command, int& aliasCounter);

    // MCI_STATUS of `item` (with `flags` added); 0 when it fails.
    std::uint32_t status(DWORD item, DWORD flags = 0, DWORD track = 0);
    // MCI_GETDEVCAPS of `item`, as a boolean; false when it fails.
    bool capability(DWORD item);
    void setTimeFormat(DWORD format);
    // 0 both channels on, 1 left only, 2 right only; other values are only kept.
    void setChannel(std::int32_t channel);

    // The playback window's messages.
    void resized();
    void paint(HDC dc, const RECT& area);
    // MM_MCINOTIFY: onNotify(code) with this = the player's object, through the player host.
    void notified(unsigned code);
    // WM_DESTROY: the window is going (with the player, or with its parent).
    void windowGone() { window_ = nullptr; }

    HWND window() const { return window_; }
    Engine& engine() { return engine_; }

    // The script's fields.
    Value self;                  // the player's object; not kept alive by the player
    Value onNotify;              // a function, or undefined; marked by the class
    MCIDEVICEID device = 0;
    std::optional<std::string> deviceType, fileName, alias;
    bool sharable = false, notify = false, wait = false, recordMode = false;
    std::int32_t from = -1, to = -1, frames = 0, channel = 0, track = 0;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    DWORD lastError = 0;

private:
    DWORD flags() const;
    // A command or request of the script: its flags and callback added, its code the last error.
    DWORD send(UINT message, DWORD flags, void* params);
    // A further request of "open" or the window: only the flags given, the last error untouched.
    DWORD sendQuietly(UINT message, DWORD flags, void* params) const;
    void open(int& aliasCounter);
    void showVideo();
    void move(UINT message, DWORD flags, void* params);
    void close();
    void update();
    void where();
    bool release();

    Engine& engine_;
    HWND window_;
    int busy_ = 0;
    bool destroyed_ = false;
};

} // namespace media
} // namespace lumox
