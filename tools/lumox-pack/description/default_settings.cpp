#include "tools/lumox-pack/description/default_settings.h"

namespace lumox::pack {
namespace {

package::FontRecord defaultLinkFont() {
    package::FontRecord font;
    font.height = -12;
    font.weight = 400;   // normal
    font.charSet = 1;    // the default character set
    font.underline = 1;  // links look like links
    font.faceName = "Arial";
    return font;
}

} // namespace

package::SettingsRecord defaultSettings() {
    package::SettingsRecord s;
    s.borderStyle = 0x100;   // resizable
    s.borderIcons = 0x111;   // maximize and minimize boxes, system menu
    s.scaleMode = 0x1;       // show all
    s.position = 4;          // screen centre
    s.keyPress = 0x1;        // keys go to the movie
    s.contextMenu = 0x100;   // "About..."
    s.behaviour = 0x1;       // start playing at once
    s.backgroundColour = 0xFFFFFF;
    s.linkColour = 0xFF0000;  // blue (red is the low byte)
    s.mailColour = 0xFF0000;
    s.linkFont = defaultLinkFont();
    s.mailFont = defaultLinkFont();
    return s;
}

} // namespace lumox::pack
