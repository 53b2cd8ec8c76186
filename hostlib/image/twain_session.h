// The process's one TWAIN session: the source manager TWAIN_32.DLL, the application identity,
// the chosen and the open source, and the acquisition. Every step goes through the manager's
// DSM_Entry; a failing step reads the condition code (DAT_STATUS) and leaves the session as it
// was. While a source is enabled the session filters every message of the application loop
// (framework::WinApp) through MSG_PROCESSEVENT; the images of a transfer go to the image sink
// once the source has no transfer pending, so that a sink that runs script code never meets a
// half-done transfer.
#pragma once

#include "hostlib/image/twain_protocol.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace lumox::image {

class TwainSession {
public:
    // Receives each transferred block (the global memory of the DIB, up to its GlobalSize,
    // copied): not yet validated.
    using ImageSink = std::function<void(std::vector<std::uint8_t> dib)>;

    static TwainSession& process();

    // The library and its entry point are loaded.
    bool ready() const { return entry_ != nullptr; }
    bool managerOpen() const { return managerOpen_; }
    bool sourceSelected() const { return sourceSelected_; }
    bool sourceOpen() const { return sourceOpen_; }
    bool sourceEnabled() const { return sourceEnabled_; }
    // The last return and condition codes (never shown to scripts).
    twain::TW_UINT16 lastReturn() const { return lastReturn_; }
    twain::TW_UINT16 lastCondition() const { return lastCondition_; }

    // Loads the library and opens the manager for `parent`; nothing when already open.
    bool openManager(HWND parent);
    // The manager's selection dialogue; the chosen source is kept. False when cancelled or failed.
    bool selectSource();
    // Opens the source when needed, asks for any number of transfers and enables the source with
    // its user interface; nothing while the source is enabled. `sink` receives the images.
    bool acquire(ImageSink sink);
    // Disables and closes the source, closes the manager and frees the library.
    void close();

    // One message of the loop; true when it was the source's (consumed).
    bool processMessage(MSG& message);

private:
    TwainSession() = default;
    twain::TW_UINT16 call(twain::TW_IDENTITY* destination, twain::TW_UINT32 group, twain::TW_UINT16 argument,
                          twain::TW_UINT16 message, void* data);
    void setTransferCount();
    bool setTransferCountAs(twain::TW_UINT16 type, twain::TW_UINT32 value);
    void transfer();
    void disableSource();
    void stopFiltering();
    void closeSource();

    HMODULE library_ = nullptr;
    twain::DsmEntryProc entry_ = nullptr;
    twain::TW_IDENTITY application_{};
    twain::TW_IDENTITY source_{};
    HWND parent_ = nullptr;
    bool managerOpen_ = false;
    bool sourceSelected_ = false;
    bool sourceOpen_ = false;
    bool sourceEnabled_ = false;
    bool transferring_ = false;
    int filter_ = 0;
    twain::TW_UINT16 lastReturn_ = twain::TWRC_SUCCESS;
    twain::TW_UINT16 lastCondition_ = twain::TWCC_SUCCESS;
    ImageSink sink_;
};

// The application identity the session presents: version 3.5, protocol 1.8, control and image
// groups.
twain::TW_IDENTITY ApplicationIdentity();

} // namespace lumox::image
