// Pinned values: host-side protection of a value referenced from outside the engine (the movie
// bridge hands pins to the movie). A pin is an uncollected record in the engine's list; its
// marker word and self pointer let the bridge recognise a pin that comes back from outside.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {

struct Engine;

constexpr std::uint32_t kPinMarker = 0x6E6F6465;

struct Pin {
    Value value;
    std::uint32_t marker;
    Pin* self;
    Pin* previous;
    Pin* next;
};

Pin* PinValue(Engine& engine, const Value& value);
// Removes the pin; a pinned native's instance is destroyed at once. A pointer that is not a live
// pin (wrong marker or self pointer) is ignored.
void UnpinValue(Engine& engine, Pin* pin);
// Whether p points at a live pin of the engine.
bool IsPin(const Engine& engine, const void* p);
// Frees every pin without destroying instances (engine destruction finalizes them anyway).
void FreePins(Engine& engine);

} // namespace lumox
