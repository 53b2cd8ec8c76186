// Display modes as script objects ({bitsPerPel, pelsWidth, pelsHeight, displayFrequency}, in that
// order) and the change of the primary display's mode from such an object.
#pragma once

#include "engine/value/value.h"

namespace lumox {
struct Engine;
}

namespace lumox::system {

// An array of every mode of the primary display.
Value DisplayModes(Engine& engine);
// The current mode; null when the display does not answer.
Value CurrentDisplayMode(Engine& engine);
// Starts from the current mode with no fields marked, takes ToInt32 of each of the four fields
// the object has, and tests the mode (when its `test` converts to true) or applies it and stores
// it in the registry. The code ChangeDisplaySettingsA returns is written to the object's `test`
// (0 after a successful test, so assigning the same object again applies it). A value that is not
// an object is ignored.
void ChangeDisplayMode(Engine& engine, const Value& mode);

} // namespace lumox::system
