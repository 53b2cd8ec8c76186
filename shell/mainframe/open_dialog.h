// The "Open" dialog of a player without a packaged movie: a location (URL or local file) typed
// or chosen through "Browse...".
#pragma once

#include "framework/window/dialog.h"

#include <string>

namespace lumox::mainframe {

constexpr int kOpenLocationEdit = 1001;
constexpr int kOpenBrowseButton = 1002;

class OpenDialog : public framework::Dialog {
public:
    explicit OpenDialog(HINSTANCE resources);

    std::string location; // set on OK

protected:
    void onOK() override;

private:
    void browse();
};

} // namespace lumox::mainframe
