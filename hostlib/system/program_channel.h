// The channel between running programs, Win32 side: a named page-file mapping of 64 KiB whose
// bytes 0-3 hold the listener's main frame window and whose text at offset 4 carries the answer
// of the last call (copy_data_block.h). The mapping may belong to another program, so both sides
// use only a view that really spans the whole channel.
#pragma once

#include "framework/handles/unique_handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lumox::system {

// This thread's main frame window (the player's top-level window of class LumoxMainFrame); null
// where there is none (the lumox tool).
HWND CurrentMainFrame();

// Creates or opens the channel `name` and puts `frame` into it: the mapping, to be kept open while
// listening; none when it cannot be made, or an existing mapping of that name is smaller than
// the channel.
framework::UniqueKernelHandle ListenOnChannel(const std::string& name, HWND frame);

// Calls `function` of the program listening on `name` with the argument texts, waiting until its
// handler returns; its answer text, none when nobody listens, the channel is too small, the call
// cannot be put into a message or nothing came back.
std::optional<std::string> SendOverChannel(const std::string& name, const std::string& function,
                                           const std::vector<std::string>& arguments);

} // namespace lumox::system
