// A mixer device opened through winmm, answering the walk's calls (win32). The handle is closed
// when the object goes.
#pragma once

#include "hostlib/media/mixer_device.h"

#include <windows.h>

#include <mmsystem.h>

#include <memory>
#include <string>

namespace lumox::media {

class WinmmMixer : public MixerDevice {
public:
    // mixerOpen of `device` with a callback window (CALLBACK_WINDOW), or none (CALLBACK_NULL)
    // when `callback` is null; null when it cannot be opened.
    static std::unique_ptr<WinmmMixer> open(UINT device, HWND callback);
    ~WinmmMixer() override;
    WinmmMixer(const WinmmMixer&) = delete;
    WinmmMixer& operator=(const WinmmMixer&) = delete;

    HMIXER handle() const { return mixer_; }
    // The product name (mixerGetDevCapsA); empty when it cannot be read.
    std::string productName() const;

    std::optional<MixerLine> destinationOfType(std::uint32_t componentType) override;
    std::optional<MixerLine> source(const MixerLine& destination, std::uint32_t index) override;
    std::optional<MixerLine> lineById(std::uint32_t lineId) override;
    std::optional<MixerControl> controlOfType(std::uint32_t lineId, std::uint32_t controlType) override;
    std::optional<std::vector<MixerListItem>> listText(std::uint32_t controlId, std::uint32_t items) override;
    std::optional<std::vector<std::uint32_t>> read(std::uint32_t controlId, std::uint32_t channels,
                                                   std::uint32_t items) override;
    bool write(std::uint32_t controlId, std::uint32_t channels, std::uint32_t items,
               const std::vector<std::uint32_t>& values) override;

private:
    WinmmMixer(HMIXER mixer, UINT device) : mixer_(mixer), device_(device) {}
    HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }
    std::optional<MixerLine> line(MIXERLINEA& request, DWORD flags);

    HMIXER mixer_;
    UINT device_;
};

} // namespace lumox::media
