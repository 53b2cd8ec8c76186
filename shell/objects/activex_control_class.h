// createControl places any ActiveX control in a window and gives an ActiveXControl: its
// late-bound object (`activex`, an ActiveXObject), its window (`window`, a Window) and
// `destroy()`. The kind is a ProgID or a class-id text; initial properties reach a control that
// loads from a property bag.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::objects {

// Binds createControl and makes the ActiveXControl class it hands out (no global of its own).
void RegisterCreateControl(Engine& engine);

} // namespace lumox::objects
