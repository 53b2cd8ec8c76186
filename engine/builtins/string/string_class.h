// The String class: the tag class of strings (its invoke serves s.substr(1) on every string) and
// the global `String` (conversion, new String, String.fromCharCode).
#pragma once

namespace lumox {

struct Engine;

void RegisterStringClass(Engine& engine);

} // namespace lumox
