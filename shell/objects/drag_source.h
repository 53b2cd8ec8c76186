// Dragging data out of the movie: the blocks a script's value gives (an Image as CF_DIB, any
// other value as text in CF_TEXT and CF_UNICODETEXT), a data object offering exactly them, and
// the system's drag loop with the copy effect only.
#pragma once

#include "engine/value/value.h"

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

using DragBlocks = std::vector<std::pair<CLIPFORMAT, std::vector<std::uint8_t>>>;

DragBlocks DragBlocksOf(Engine& engine, const Value& value);
// A new data object (one reference, the caller's) offering the blocks as HGLOBAL.
IDataObject* NewDragData(DragBlocks blocks);
// The drag loop until the left button is released or Escape pressed; the effect it ended with.
DWORD DragOut(DragBlocks blocks);

// The control's slot: onDragGetData when drag and drop is enabled and it is set, then the loop.
void DragOutOfMovie();

} // namespace lumox::objects
