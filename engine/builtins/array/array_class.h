// The Array class: the tag class of arrays (its invoke serves a.push(x) on every array) and the
// global `Array` (construction, Array.length, Array.toString()).
#pragma once

namespace lumox {

struct Engine;

void RegisterArrayClass(Engine& engine);

} // namespace lumox
