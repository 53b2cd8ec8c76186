// The About box (dialog 3000, modal, centred on the screen): the application's name, version
// and copyright, the web and mail links, a picture (the main movie playing, a picture file or
// the package's bitmap) and the memory lines.
#pragma once

#include "framework/flash/shockwave_flash.h"
#include "framework/window/dialog.h"
#include "shell/package/settings_record.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>

namespace lumox::options {

// "Version " in front, unless the text already starts with "Version".
std::string versionLine(const std::string& version);
// "mailto:" in front, unless the target already starts with it (in any case).
std::string mailLinkTarget(const std::string& mailTarget);
// The two memory lines from the total physical memory in bytes and the memory load in percent.
std::string memoryTotalLine(unsigned long long totalPhysicalBytes);
std::string memoryFreeLine(unsigned memoryLoad);

struct AboutSources {
    const package::SettingsRecord* settings = nullptr;
    std::string moviePath;        // the main movie's file (aboutFlags 0x10)
    std::string pictureFile;      // the additional file pictureFile names (aboutFlags 0x100)
    std::string bitmapFile;       // the package's picture (otherwise)
    std::wstring flashPlayerFile; // the control file the frame's control came from ("" by class id)
};

class AboutBox : public framework::Dialog {
public:
    AboutBox(HINSTANCE resources, AboutSources sources);
    ~AboutBox() override;

    // The picture file chosen by aboutFlags and whether it is a movie.
    static std::string picturePath(const AboutSources& sources, bool& isMovie);

protected:
    bool onInitDialog() override;

private:
    void setLink(int id, const std::string& text, const std::string& target, COLORREF colour,
                 const package::FontRecord& font);
    void showPicture();
    void drawPicture(const DRAWITEMSTRUCT& item);
    void centreOnScreen();

    AboutSources sources_;
    framework::CShockwaveFlash movie_;
    IPicture* picture_ = nullptr;
};

} // namespace lumox::options
