// An image handed to the movie control as a loaded layer: written as a JPEG into the run's
// temporary folder and loaded from there. The control loads asynchronously, so the file stays
// until a later image for the same level supersedes it (that one deletes it) or the run's
// temporary folder goes at exit: at most one such file a level.
#pragma once

#include "hostlib/image/dib_image.h"
#include "hostlib/image/image_codec.h"

namespace lumox {
class PlayerHost;
}

namespace lumox::image {

// True when the JPEG (quality 100) was written under a new "~SPIC…" ".jpg" name in the host's
// temporary folder and the host's control was there to be asked to load it into `level`.
bool LoadImageIntoLayer(PlayerHost& host, const DibImage& image, int level, Warnings& warnings);

} // namespace lumox::image
