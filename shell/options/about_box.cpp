#include "shell/options/about_box.h"

#include "shell/mainframe/ansi_text.h"
#include "shell/options/hyperlink_control.h"
#include "shell/options/options_resources.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace lumox::options {
namespace {

constexpr std::uint32_t kAboutMovie = 0x10, kAboutPictureFile = 0x100, kAboutTransparent = 0x1000;
constexpr int kLinkPadding = 6;

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool isMovieFile(const std::string& path) {
    return path.size() > 4 && startsWithIgnoringCase(path.substr(path.size() - 4), ".swf");
}

std::optional<LOGFONTA> logFontOf(const package::FontRecord& f) {
    if (f.faceName.empty() && f.height == 0) return std::nullopt;
    LOGFONTA font{};
    font.lfHeight = f.height;
    font.lfWidth = f.width;
    font.lfEscapement = f.escapement;
    font.lfOrientation = f.orientation;
    font.lfWeight = f.weight;
    font.lfItalic = f.italic;
    font.lfUnderline = f.underline;
    font.lfStrikeOut = f.strikeOut;
    font.lfCharSet = f.charSet;
    font.lfOutPrecision = f.outPrecision;
    font.lfClipPrecision = f.clipPrecision;
    font.lfQuality = f.quality;
    font.lfPitchAndFamily = f.pitchAndFamily;
    lstrcpynA(font.lfFaceName, f.faceName.c_str(), LF_FACESIZE);
    return font;
}

// OleLoadPicture reads BMP, JPEG, GIF, icons and metafiles (and PNG under Wine).
IPicture* loadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (memory == nullptr) return nullptr;
    if (void* target = GlobalLock(memory)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(target));
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture))))
        picture = nullptr;
    stream->Release();
    return picture;
}

} // namespace

std::string versionLine(const std::string& version) {
    return version.compare(0, 7, "Version") == 0 ? version : "Version " + version;
}

std::string mailLinkTarget(const std::string& mailTarget) {
    return startsWithIgnoringCase(mailTarget, "mailto:") ? mailTarget : "mailto:" + mailTarget;
}

std::string memoryTotalLine(unsigned long long totalPhysicalBytes) {
    char line[96];
    std::snprintf(line, sizeof line, "Physical memory available to Windows:\t%llu KB", totalPhysicalBytes / 1024);
    return line;
}

std::string memoryFreeLine(unsigned memoryLoad) {
    char line[64];
    std::snprintf(line, sizeof line, "Memory usage:\t\t\t\t%u%% Free", memoryLoad > 100 ? 0u : 100u - memoryLoad);
    return line;
}

std::string AboutBox::picturePath(const AboutSources& sources, bool& isMovie) {
    const std::uint32_t flags = sources.settings ? sources.settings->aboutFlags : 0;
    std::string path = (flags & kAboutMovie)         ? sources.moviePath
                       : (flags & kAboutPictureFile) ? sources.pictureFile
                                                     : sources.bitmapFile;
    isMovie = (flags & kAboutMovie) || isMovieFile(path);
    return path;
}

AboutBox::AboutBox(HINSTANCE resources, AboutSources sources)
    : Dialog(resources, LUMOX_DIALOG_ABOUT), sources_(std::move(sources)) {
    on(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) {
        if (wParam == LUMOX_ABOUT_PICTURE) drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return LRESULT(TRUE);
    });
    on(WM_DESTROY, [this](WPARAM, LPARAM) {
        movie_.destroyControl();
        return LRESULT(0);
    });
}

AboutBox::~AboutBox() {
    movie_.destroyControl();
    if (picture_) picture_->Release();
}

bool AboutBox::onInitDialog() {
    static const package::SettingsRecord empty;
    const package::SettingsRecord& s = sources_.settings ? *sources_.settings : empty;
    SetDlgItemTextA(handle(), LUMOX_ABOUT_NAME, s.applicationName.c_str());
    SetDlgItemTextA(handle(), LUMOX_ABOUT_VERSION, versionLine(s.version).c_str());
    SetDlgItemTextA(handle(), LUMOX_ABOUT_COPYRIGHT, s.copyright.c_str());
    setLink(LUMOX_ABOUT_WEB_LINK, s.linkText, s.linkTarget, s.linkColour, s.linkFont);
    setLink(LUMOX_ABOUT_MAIL_LINK, s.mailText, mailLinkTarget(s.mailTarget), s.mailColour, s.mailFont);
    showPicture();
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
        SetDlgItemTextA(handle(), LUMOX_ABOUT_MEMORY_TOTAL, memoryTotalLine(memory.ullTotalPhys).c_str());
        SetDlgItemTextA(handle(), LUMOX_ABOUT_MEMORY_FREE, memoryFreeLine(memory.dwMemoryLoad).c_str());
    }
    centreOnScreen();
    return true;
}

void AboutBox::setLink(int id, const std::string& text, const std::string& target, COLORREF colour,
                       const package::FontRecord& font) {
    HWND link = item(id);
    if (link == nullptr) return;
    SetWindowTextA(link, text.c_str());
    setHyperlinkData(link, {target, colour, logFontOf(font)});
    RECT rect;
    GetWindowRect(link, &rect);
    SetWindowPos(link, nullptr, 0, 0, hyperlinkTextWidth(link) + kLinkPadding, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutBox::showPicture() {
    bool isMovie = false;
    const std::string path = picturePath(sources_, isMovie);
    if (path.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    HWND frame = item(LUMOX_ABOUT_PICTURE);
    if (!isMovie) {
        picture_ = loadPicture(path);
        return;
    }
    // The movie plays in a control in the frame's place.
    RECT rect;
    GetWindowRect(frame, &rect);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&rect), 2);
    HRESULT hr = movie_.create(handle(), rect, sources_.flashPlayerFile);
    if (FAILED(hr) && !sources_.flashPlayerFile.empty()) hr = movie_.create(handle(), rect);
    if (FAILED(hr)) return;
    ShowWindow(frame, SW_HIDE);
    movie_.put_Movie(mainframe::wideFromAnsi(path));
}

void AboutBox::drawPicture(const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_3DFACE));
    if (picture_ == nullptr) return;
    OLE_XSIZE_HIMETRIC widthHm = 0;
    OLE_YSIZE_HIMETRIC heightHm = 0;
    picture_->get_Width(&widthHm);
    picture_->get_Height(&heightHm);
    const int width = MulDiv(widthHm, GetDeviceCaps(item.hDC, LOGPIXELSX), 2540);
    const int height = MulDiv(heightHm, GetDeviceCaps(item.hDC, LOGPIXELSY), 2540);
    if (width <= 0 || height <= 0) return;
    const int x = item.rcItem.left, y = item.rcItem.top;
    const bool transparent = sources_.settings && (sources_.settings->aboutFlags & kAboutTransparent);
    if (!transparent) {
        picture_->Render(item.hDC, x, y, width, height, 0, heightHm, widthHm, -heightHm, nullptr);
        return;
    }
    // Drawn off screen first, so that the bottom-left pixel's colour can be left out.
    HDC memory = CreateCompatibleDC(item.hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    picture_->Render(memory, 0, 0, width, height, 0, heightHm, widthHm, -heightHm, nullptr);
    const COLORREF key = GetPixel(memory, 0, height - 1);
    TransparentBlt(item.hDC, x, y, width, height, memory, 0, 0, width, height, key);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void AboutBox::centreOnScreen() {
    RECT rect;
    GetWindowRect(handle(), &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    SetWindowPos(handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace lumox::options
