/*
 * Keeps one mixer device open for the process while users are counted, and a table of script
 * functions pinned per engine. Each successful opening gets a new session number, which a user
 * hands back on release. The handler cells are separate from the device: closing leaves them
 * pinned until they are replaced or their engine ends.
 */
#include "hostlib/media/sound_mixer.h"

#include "engine/pins/pin.h"

namespace lumox::media {

SoundMixer& SoundMixer::process() {
    static SoundMixer mixer;
    return mixer;
}

bool SoundMixer::open(Engine& engine, HWND callback) {
    if (device_) return true;
    if (mixerGetNumDevs() == 0) return false;
    device_ = WinmmMixer::open(0, callback);
    if (!device_) return false;
    ++session_;
    // Opening counts nobody; the caller follows with addUser.
    users_ = 0;
    opener_ = &engine;
    name_ = device_->productName();
    records_ = FindMixerRecords(*device_);
    return true;
}

std::optional<MixerControls> SoundMixer::controls() {
    if (!device_) return std::nullopt;
    return MixerControls(*device_, records_);
}

std::optional<std::uint64_t> SoundMixer::addUser() {
    if (!device_) return std::nullopt;
    ++users_;
    return session_;
}

void SoundMixer::releaseUser(std::uint64_t session) {
    // A user from session 1 released after a reopening as session 2 is ignored, so it cannot close
    // the new mixer.
    if (!device_ || session != session_ || users_ == 0) return;
    if (--users_ == 0) close();
}

void SoundMixer::close() {
    device_.reset();
    name_.clear();
    records_ = {};
    users_ = 0;
    opener_ = nullptr;
}

Value SoundMixer::handler(const Engine& engine, int cell) const {
    if (cell < 0 || cell >= kMixerRecordCount) return Value::Undefined();
    const HandlerCell& held = cells_[static_cast<std::size_t>(cell)];
    return held.engine == &engine && held.pin != nullptr ? held.pin->value : Value::Undefined();
}

void SoundMixer::setHandler(Engine& engine, int cell, const Value& function) {
    if (cell < 0 || cell >= kMixerRecordCount) return;
    HandlerCell& held = cells_[static_cast<std::size_t>(cell)];
    // The old function is unpinned through its own engine, which may differ from the new one.
    clear(held);
    held.engine = &engine;
    held.pin = PinValue(engine, function);
}

void SoundMixer::clear(HandlerCell& cell) {
    // A cell's engine is alive: an ending engine clears its cells first.
    if (cell.pin != nullptr) UnpinValue(*cell.engine, cell.pin);
    cell = {};
}

void SoundMixer::engineEnded(Engine& engine) {
    for (HandlerCell& cell : cells_) {
        if (cell.engine == &engine) clear(cell);
    }
    // Closes even while other engines' users are counted; their later releases then do nothing.
    if (opener_ == &engine) close();
}

} // namespace lumox::media
