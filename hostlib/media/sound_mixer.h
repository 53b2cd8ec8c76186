// The one mixer of the process that every Sound value shares (win32): device 0 once opened, its
// product name, the records the walk found, how many Sound values use it, the engine that
// opened it, and the sixteen handler cells. A cell's function lives in a pin of the engine that
// set it, so the collector keeps it without any instance marking it; when that engine ends its
// cells are cleared, and when the opening engine ends the mixer closes.
#pragma once

#include "engine/value/value.h"
#include "hostlib/media/mixer_controls.h"
#include "hostlib/media/mixer_walk.h"
#include "hostlib/media/winmm_mixer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lumox {
struct Engine;
struct Pin;
} // namespace lumox

namespace lumox::media {

class SoundMixer {
public:
    static SoundMixer& process();

    // Opens device 0 for `engine` when there is one, with `callback` as its notification window
    // (none when null); true when open (now or before).
    bool open(Engine& engine, HWND callback);
    bool isOpen() const { return device_ != nullptr; }
    HMIXER handle() const { return device_ ? device_->handle() : nullptr; }
    Engine* opener() const { return opener_; }
    const std::string& name() const { return name_; }
    const MixerRecords& records() const { return records_; }
    // Valid while the mixer stays open.
    std::optional<MixerControls> controls();

    // One more user of the open mixer: the session it counted in, or none when not open.
    std::optional<std::uint64_t> addUser();
    // Releases a user counted in `session`; a user of an earlier session (the mixer closed
    // since) changes nothing. The mixer closes after its last user.
    void releaseUser(std::uint64_t session);
    int users() const { return users_; }
    std::uint64_t session() const { return session_; }

    // The handler of a cell as `engine` sees it: undefined for a cell another engine set.
    Value handler(const Engine& engine, int cell) const;
    void setHandler(Engine& engine, int cell, const Value& function);

    // The engine is ending: its cells are cleared, and the mixer closes if it opened it.
    void engineEnded(Engine& engine);

private:
    struct HandlerCell {
        Engine* engine = nullptr;
        Pin* pin = nullptr;
    };

    void close();
    void clear(HandlerCell& cell);

    std::unique_ptr<WinmmMixer> device_;
    std::string name_;
    MixerRecords records_{};
    int users_ = 0;
    std::uint64_t session_ = 0;
    Engine* opener_ = nullptr;
    std::array<HandlerCell, kMixerRecordCount> cells_{};
};

} // namespace lumox::media
