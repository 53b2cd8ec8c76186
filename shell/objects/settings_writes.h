// How the settings objects change the running window: the record first, then the frame's own
// operations, at once. Until start-up has first shown the window, appearance and size writes
// change the record only (start-up applies it then), so that a write from the start-up module
// shows no early, empty window.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::package {
struct SettingsRecord;
}

namespace lumox::objects {

// The run's settings record; null without shell services.
package::SettingsRecord* WritableSettings();

// Texts of the record's fixed fields keep at most this many bytes.
constexpr std::size_t kSettingsTextLimit = 259;
std::string SettingsText(std::string text);

// The styles again; a window that was visible is shown again in the state and place it had.
void ReapplyStyles();
// Size, position and shape again for the control's current movie.
void ReapplySizeAndShape();
void ReapplyShape();
// The behaviour bits (minimized start, always on top) again.
void ReapplyBehaviour();

} // namespace lumox::objects
