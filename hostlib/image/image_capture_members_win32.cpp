/*
 * Turns script calls into screen, movie and frame captures, a clipboard copy and a load into a
 * movie layer. Each member reads and checks its arguments, hands the work to an image:: function
 * and leaves the outcome in c.result. Those that can return early store their failure value first,
 * so every early return already answers the script. The captures share ResultImage for wrapping a
 * picture; the members that need the movie fetch the current player host on each call.
 */
#include "hostlib/image/image_capture_members.h"

#include "engine/core/warning.h"
#include "framework/flash/shockwave_flash.h"
#include "framework/window/frame_window.h"
#include "hostlib/image/frame_renderer_win32.h"
#include "hostlib/image/dib_clipboard_win32.h"
#include "hostlib/image/image_class.h"
#include "hostlib/image/movie_layer_image_win32.h"
#include "hostlib/image/packed_dib.h"
#include "hostlib/image/screen_capture_win32.h"
#include "hostlib/player/player_host.h"

#include <limits>

namespace lumox::image_members {
namespace {

// Arguments i..i+3 as a rectangle; a missing or out-of-range coordinate counts as 0.
RECT RectArgument(const MethodCall& c, std::int64_t i) {
    auto coordinate = [&](std::int64_t k) -> LONG {
        const std::int64_t v = c.integer(k).value_or(0);
        // The test is made on the 64-bit value before narrowing: 3000000000 is above LONG's
        // 2147483647 and gives 0, where a bare cast would wrap to -1294967296.
        return v < std::numeric_limits<LONG>::min() || v > std::numeric_limits<LONG>::max() ? 0 : static_cast<LONG>(v);
    };
    return RECT{coordinate(i), coordinate(i + 1), coordinate(i + 2), coordinate(i + 3)};
}

// Takes the picture by value so its pixels can be moved into the new Image value.
void ResultImage(MethodCall& c, std::optional<image::DibImage> picture) {
    c.result = picture ? NewImageValue(c.engine, std::move(*picture)) : Value::Null();
}

} // namespace

void CaptureScreen(MethodCall& c) { ResultImage(c, image::CaptureScreen(RectArgument(c, 1))); }

void CaptureMovie(MethodCall& c) {
    c.result = Value::Null();
    PlayerHost* host = CurrentPlayerHost();
    if (!host) return;
    framework::CShockwaveFlash& control = host->control();
    // A host may be there while its control is not, so this is asked before the handle is used.
    if (!control.exists()) return;
    ResultImage(c, image::CaptureControlView(control, control.handle(), RectArgument(c, 1)));
}

void CaptureFrame(MethodCall& c) {
    c.result = Value::Null();
    PlayerHost* host = CurrentPlayerHost();
    const auto movie = c.wide(1);
    const auto frame = c.integer(2);
    const auto width = c.integer(3);
    const auto height = c.integer(4);
    // A NUL inside the name would end the path early wherever it is read as a terminated string.
    // The frame must fit the long it is cast to below.
    if (!host || !movie || movie->find(u'\0') != std::u16string::npos || !frame || !width || !height ||
        *frame < 0 || *frame > std::numeric_limits<long>::max())
        return;
    // wchar_t is 16 bits on Windows, so the UTF-16 units are copied one by one, surrogate pairs
    // included.
    const std::wstring path(movie->begin(), movie->end());
    ResultImage(c, image::RenderMovieFrame(*host, path, static_cast<long>(*frame), *width, *height));
}

void CopyToClipboard(MethodCall& c) {
    PlayerHost* host = CurrentPlayerHost();
    // Copying does not depend on a player: without one the owner is null and the copy is still
    // tried.
    const HWND owner = host ? host->mainFrame().handle() : nullptr;
    const auto dib = image::PackedDibOf(c.self<image::DibImage>());
    c.result = Value::Boolean(image::PutDibOnClipboard(dib, owner));
}

void LoadIntoLayer(MethodCall& c) {
    c.result = Value::Boolean(false);
    PlayerHost* host = CurrentPlayerHost();
    // A missing level counts as 0, while a negative one is refused.
    const std::int64_t level = c.integer(1).value_or(0);
    if (!host || level < 0 || level > std::numeric_limits<int>::max()) return;
    image::Warnings warnings;
    const bool loaded = image::LoadImageIntoLayer(*host, c.self<image::DibImage>(), static_cast<int>(level), warnings);
    // Runs whether or not the load succeeded, so the trace can tell why the script got false.
    for (const std::string& text : warnings) Warn(c.engine, "Warning: " + text);
    c.result = Value::Boolean(loaded);
}

} // namespace lumox::image_members
