#include "shell/package/settings_record.h"

#include "shell/package/counted_text.h"

namespace lumox::package {

std::optional<SettingsRecord> parseSettings(ByteSpan bytes) {
    ByteReader r(bytes);
    SettingsRecord s;
    s.applicationName = readCountedText(r);
    s.description = readCountedText(r);
    s.companyName = readCountedText(r);
    s.copyright = readCountedText(r);
    s.trademarks = readCountedText(r);
    s.comments = readCountedText(r);
    s.version = readCountedText(r);
    s.windowShape = r.u32();
    s.borderStyle = r.u32();
    s.borderIcons = r.u32();
    s.scaleMode = r.u32();
    s.maskName = readCountedText(r, kPathField);
    s.caption = readCountedText(r, kPathField);
    s.windowSize = r.u32();
    s.width = r.u16();
    s.height = r.u16();
    s.position = r.u32();
    s.x = r.u16();
    s.y = r.u16();
    s.keepRatio = r.u32();
    s.leftButton = r.u32();
    s.rightButton = r.u32();
    s.keyPress = r.u32();
    s.exitKeys = r.u32();
    s.systemLocks = r.u32();
    s.hotKeyCode = r.u16();
    s.hotKeyModifiers = r.u16();
    s.contextMenu = r.u32();
    s.behaviour = r.u32();
    s.miscFlags = r.u32();
    s.backgroundColour = r.u32();
    s.helpFile = readCountedText(r, kPathField);
    r.u32();  // reserved, ignored
    s.linkText = readCountedText(r);
    s.linkTarget = readCountedText(r);
    s.mailText = readCountedText(r);
    s.mailTarget = readCountedText(r);
    s.linkColour = r.u32();
    s.mailColour = r.u32();
    s.linkFont = readFontRecord(r);
    s.mailFont = readFontRecord(r);
    s.aboutFlags = r.u32();
    s.reserved43 = r.u32();
    s.pictureFile = readCountedText(r, kPathField);
    r.u32();  // reserved, ignored
    s.reserved46 = readCountedText(r, kPathField);
    if (!r.ok()) return std::nullopt;
    return s;
}

Bytes serializeSettings(const SettingsRecord& s) {
    ByteWriter w;
    writeCountedText(w, s.applicationName);
    writeCountedText(w, s.description);
    writeCountedText(w, s.companyName);
    writeCountedText(w, s.copyright);
    writeCountedText(w, s.trademarks);
    writeCountedText(w, s.comments);
    writeCountedText(w, s.version);
    w.u32(s.windowShape);
    w.u32(s.borderStyle);
    w.u32(s.borderIcons);
    w.u32(s.scaleMode);
    writeCountedText(w, s.maskName);
    writeCountedText(w, s.caption);
    w.u32(s.windowSize);
    w.u16(s.width);
    w.u16(s.height);
    w.u32(s.position);
    w.u16(s.x);
    w.u16(s.y);
    w.u32(s.keepRatio);
    w.u32(s.leftButton);
    w.u32(s.rightButton);
    w.u32(s.keyPress);
    w.u32(s.exitKeys);
    w.u32(s.systemLocks);
    w.u16(s.hotKeyCode);
    w.u16(s.hotKeyModifiers);
    w.u32(s.contextMenu);
    w.u32(s.behaviour);
    w.u32(s.miscFlags);
    w.u32(s.backgroundColour);
    writeCountedText(w, s.helpFile);
    w.u32(0);  // reserved
    writeCountedText(w, s.linkText);
    writeCountedText(w, s.linkTarget);
    writeCountedText(w, s.mailText);
    writeCountedText(w, s.mailTarget);
    w.u32(s.linkColour);
    w.u32(s.mailColour);
    writeFontRecord(w, s.linkFont);
    writeFontRecord(w, s.mailFont);
    w.u32(s.aboutFlags);
    w.u32(s.reserved43);
    writeCountedText(w, s.pictureFile);
    w.u32(0);  // reserved
    writeCountedText(w, s.reserved46);
    return w.take();
}

} // namespace lumox::package
