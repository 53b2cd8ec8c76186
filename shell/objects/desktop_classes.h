// The desktop objects reached through Application: the notification icon ("_Tray_"), drag and
// drop ("_DragDrop_"), the clipboard ("_Clipboard_") and the status bar ("_StatusBar_"), each a
// single class object over one process-wide record.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterSysTrayClass(Engine& engine);
void RegisterDragDropClass(Engine& engine);
void RegisterClipboardClass(Engine& engine);
void RegisterStatusBarClass(Engine& engine);

} // namespace lumox::objects
