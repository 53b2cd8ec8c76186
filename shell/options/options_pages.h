// The options sheet's pages. Each shows the working copy's fields when it is created and writes
// its controls back into the copy whenever it is left, OK included.
#pragma once

#include "framework/window/property_sheet.h"
#include "shell/package/settings_record.h"

#include <string>

namespace lumox::options {

class SettingsPage : public framework::PropertyPage {
public:
    SettingsPage(HINSTANCE resources, UINT templateId, package::SettingsRecord& copy)
        : PropertyPage(resources, templateId), copy_(copy) {}

protected:
    void onInitDialog() override { show(); }
    void onLeave() override { store(); }
    virtual void show() = 0;
    virtual void store() = 0;
    package::SettingsRecord& copy_;
};

class AppearancePage : public SettingsPage {
public:
    // `temporaryFolder` holds the packaged masks (<name>.msk) the chooser offers.
    AppearancePage(HINSTANCE resources, package::SettingsRecord& copy, std::string temporaryFolder);

private:
    void show() override;
    void store() override;
    void chooseMask();
    std::string temporaryFolder_;
};

class SizeAndPositionPage : public SettingsPage {
public:
    SizeAndPositionPage(HINSTANCE resources, package::SettingsRecord& copy);

private:
    void show() override;
    void store() override;
    void showPercent();
    void drawPreview(const DRAWITEMSTRUCT& item);
    bool shown_ = false;
};

class InteractionPage : public SettingsPage {
public:
    InteractionPage(HINSTANCE resources, package::SettingsRecord& copy) : SettingsPage(resources, 146, copy) {}

private:
    void show() override;
    void store() override;
};

class BehaviourPage : public SettingsPage {
public:
    BehaviourPage(HINSTANCE resources, package::SettingsRecord& copy) : SettingsPage(resources, 143, copy) {}

private:
    void show() override;
    void store() override;
};

class MiscellaneousPage : public SettingsPage {
public:
    MiscellaneousPage(HINSTANCE resources, package::SettingsRecord& copy);

private:
    void show() override;
    void store() override;
    void chooseHelpFile();
    void chooseColour();
    void drawSwatch(const DRAWITEMSTRUCT& item);
    std::uint32_t colour_ = 0;
};

} // namespace lumox::options
