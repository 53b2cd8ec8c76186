// Clipboard: text in and out, and bitmaps of the screen or the movie as packed DIBs. The clipboard
// is opened with the main frame as owner. Data on it comes from any program, so every read is
// bounded by its block's size.
#include "engine/binding/class_binding.h"
#include "engine/strings/string_record.h"
#include "hostlib/image/image_class.h"
#include "hostlib/image/packed_dib.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/desktop_classes.h"
#include "shell/objects/shell_services.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumox::objects {
namespace {

constexpr Receiver kClass = Receiver::ClassObject;

// The clipboard opened for the main frame, closed when it goes.
class OpenedClipboard {
public:
    OpenedClipboard() {
        mainframe::CMainFrame* frame = CurrentFrame();
        open_ = frame != nullptr && OpenClipboard(frame->handle()) != FALSE;
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// The bytes of a clipboard format; none when it is not there or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFormat(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    if (bytes == nullptr) return std::nullopt;
    std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
    GlobalUnlock(data);
    return copy;
}

// Empties the clipboard and gives it a copy of `bytes` in `format`.
bool PutFormat(UINT format, const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (block == nullptr) return false;
    if (void* target = GlobalLock(block)) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
    }
    OpenedClipboard clipboard;
    if (!clipboard || !EmptyClipboard() || SetClipboardData(format, block) == nullptr) {
        GlobalFree(block);
        return false;
    }
    return true;  // the block belongs to the clipboard now
}

void CopyText(MethodCall& c) {
    c.result = Value::Boolean(false);
    const Value* text = c.arg(1);
    if (text == nullptr || text->tag != TAG_STRING) return;
    const std::string ansi = StringToAnsi(*text);
    c.result = Value::Boolean(PutFormat(CF_TEXT, ansi.c_str(), ansi.size() + 1));
}

// Text up to its NUL; none when the block has no NUL.
template <typename Unit>
std::optional<std::basic_string<Unit>> TerminatedText(const std::vector<std::uint8_t>& bytes) {
    const std::size_t units = bytes.size() / sizeof(Unit);
    std::basic_string<Unit> text(units, Unit{});
    if (units != 0) std::memcpy(text.data(), bytes.data(), units * sizeof(Unit));
    const std::size_t end = text.find(Unit{});
    if (end == std::basic_string<Unit>::npos) return std::nullopt;
    text.resize(end);
    return text;
}

void Paste(MethodCall& c) {
    c.result = Value::Null();
    OpenedClipboard clipboard;
    if (!clipboard) return;
    if (const auto wide = ReadFormat(CF_UNICODETEXT)) {
        if (const auto text = TerminatedText<char16_t>(*wide)) {
            c.result = StringFromWide(c.engine, *text);
            return;
        }
    }
    if (const auto ansi = ReadFormat(CF_TEXT)) {
        if (const auto text = TerminatedText<char>(*ansi)) c.result = StringFromAnsi(c.engine, *text);
    }
}

// Arguments 1-4 where they are integers, 0 otherwise.
RECT RectangleArguments(const MethodCall& c) {
    LONG edges[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Value* edge = c.arg(i + 1);
        if (edge != nullptr && edge->tag == TAG_INTEGER) edges[i] = static_cast<LONG>(edge->as.integer);
    }
    return RECT{edges[0], edges[1], edges[2], edges[3]};
}

// A 24-bit DIB section of the rectangle's size, drawn by `paint` into a memory DC, placed on
// the clipboard as CF_DIB.
template <typename Paint>
bool CopyBitmap(const RECT& area, Paint paint) {
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::optional<std::vector<std::uint8_t>> dib;
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        const bool painted = paint(memory, screen);
        GdiFlush();
        SelectObject(memory, previous);
        if (painted) dib = image::PackedDibFromBitmap(bitmap);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return dib && PutFormat(CF_DIB, dib->data(), dib->size());
}

void CopyScreen(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (CurrentFrame() == nullptr) return;
    RECT area = RectangleArguments(c);
    if (IsRectEmpty(&area)) {
        HDC screen = GetDC(nullptr);
        area = RECT{0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
        ReleaseDC(nullptr, screen);
    }
    c.result = Value::Boolean(CopyBitmap(area, [&](HDC memory, HDC screen) {
        return BitBlt(memory, 0, 0, area.right - area.left, area.bottom - area.top, screen, area.left, area.top, SRCCOPY) != FALSE;
    }));
}

void CopyMovie(MethodCall& c) {
    c.result = Value::Boolean(false);
    mainframe::CMainFrame* frame = CurrentFrame();
    if (frame == nullptr || !frame->control.exists()) return;
    RECT area = RectangleArguments(c);
    if (IsRectEmpty(&area)) GetClientRect(frame->control.handle(), &area);
    if (IsRectEmpty(&area)) return;
    c.result = Value::Boolean(CopyBitmap(area, [&](HDC memory, HDC) {
        const RECT bounds{0, 0, area.right - area.left, area.bottom - area.top};
        return SUCCEEDED(frame->control.draw(memory, bounds));
    }));
}

void PasteBitmap(MethodCall& c) {
    c.result = Value::Undefined();
    OpenedClipboard clipboard;
    if (!clipboard) return;
    const auto block = ReadFormat(CF_DIB);
    if (!block) return;
    // The one validator of outside DIBs checks the header, palette and rows against the block.
    const Value picture = ImageValueFromPackedDib(c.engine, std::span<const std::uint8_t>(*block));
    if (picture.tag != TAG_NULL) c.result = picture;
}

constexpr std::array kMembers{
    Method("copyBitmap_Screen", CopyScreen, kClass),
    Method("copyBitmap_Movie", CopyMovie, kClass),
    Method("copyText", CopyText, kClass),
    Method("paste", Paste, kClass),
    Method("pasteBitmap", PasteBitmap, kClass),
};

constexpr ClassDefinition kClipboard{
    .name = "_Clipboard_",
    .text = "[object Clipboard]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterClipboardClass(Engine& engine) { BindClass(engine, kClipboard); }

} // namespace lumox::objects
