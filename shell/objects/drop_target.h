// The one drop target of the movie: dropping text and files onto the control window. The
// offered formats decide which handlers run (CF_UNICODETEXT first; files only when CF_TEXT is
// not offered; then CF_TEXT). The handlers are script values in globals of the frame's script
// context, so a context's end drops them. Data comes from any program: every read is bounded by
// its block's size, and a block that does not hold what it claims refuses the drop.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::objects {

// The handler globals, in the object's order.
enum DragHandler {
    kOnDragEnterText, kOnDragEnterFiles, kOnDragLeave, kOnDragOverText, kOnDragOverFiles,
    kOnDropText, kOnDropFiles, kOnDragGetData, kDragHandlerCount
};
inline constexpr std::string_view kDragHandlerGlobals[kDragHandlerCount] = {
    "$_KAVREL_DD_ON_DRAG_ENTER_TEXT_", "$_KAVREL_DD_ON_DRAG_ENTER_FILES_", "$_KAVREL_DD_ON_DRAG_LEAVE_",
    "$_KAVREL_DD_ON_DRAG_OVER_TEXT_",  "$_KAVREL_DD_ON_DRAG_OVER_FILES_",  "$_KAVREL_DD_ON_DROP_TEXT_",
    "$_KAVREL_DD_ON_DROP_FILES_",      "$_KAVREL_DD_ON_DRAG_GET_DATA_"};

// Registers the frame's control window (nothing when already registered); false on failure.
bool EnableDropTarget();
// Revokes it; the control's release calls this too.
void DisableDropTarget();
bool DropTargetEnabled();

// The drop target itself, for the system and for tests that drive it with a data object.
IDropTarget* MovieDropTarget();

// Readers of outside blocks (none: malformed).
std::optional<std::u16string> WideTextOfBlock(const std::vector<std::uint8_t>& block);
std::optional<std::string> AnsiTextOfBlock(const std::vector<std::uint8_t>& block);
// The paths of a DROPFILES block in order, each cut at 259 bytes in the system code page.
std::optional<std::vector<std::string>> PathsOfDropFiles(const std::vector<std::uint8_t>& block);

} // namespace lumox::objects
