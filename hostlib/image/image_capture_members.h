// The Windows members of Image (image_capture_members_win32.cpp): the captures of the screen,
// the running movie and a frame of a movie file on the class object; the clipboard copy and the
// load into a movie layer on instances. Captures give null when no bitmap could be made, the
// others false; without a player the movie's members give null and false.
#pragma once

#ifdef _WIN32
#include "engine/binding/class_binding.h"

namespace lumox::image_members {

void CaptureScreen(MethodCall& c);  // captureScreen(left, top, right, bottom)
void CaptureMovie(MethodCall& c);   // captureMovie(left, top, right, bottom)
void CaptureFrame(MethodCall& c);   // captureFrame(movie, frame, width, height)
void CopyToClipboard(MethodCall& c);  // image.copy()
void LoadIntoLayer(MethodCall& c);  // image.loadImage(level)

} // namespace lumox::image_members
#endif
