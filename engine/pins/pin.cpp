/*
 * Pins form a doubly linked list headed by engine.pins, with new pins put in front. Validation
 * walks that list, so its cost grows with the number of pins, and unpinning relies on it before
 * touching any field.
 */
#include "engine/pins/pin.h"

#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/heap/system_memory.h"

namespace lumox {

Pin* PinValue(Engine& engine, const Value& value) {
    auto* pin = static_cast<Pin*>(SystemAlloc(&engine, sizeof(Pin)));
    pin->value = value;
    pin->marker = kPinMarker;
    pin->self = pin;
    pin->previous = nullptr;
    pin->next = engine.pins;
    if (engine.pins != nullptr) engine.pins->previous = pin;
    engine.pins = pin;
    return pin;
}

bool IsPin(const Engine& engine, const void* p) {
    // The list is searched rather than the pointer read: a stale or foreign pointer must not be
    // dereferenced.
    for (const Pin* pin = engine.pins; pin != nullptr; pin = pin->next) {
        if (pin == p) return pin->marker == kPinMarker && pin->self == pin;
    }
    return false;
}

void UnpinValue(Engine& engine, Pin* pin) {
    if (pin == nullptr || !IsPin(engine, pin)) return;
    if (pin->previous != nullptr) pin->previous->next = pin->next;
    else engine.pins = pin->next;
    if (pin->next != nullptr) pin->next->previous = pin->previous;
    // The value is copied out because the pin is freed before the instance is destroyed; by then
    // the list no longer holds the pin.
    const Value value = pin->value;
    pin->marker = 0;
    pin->self = nullptr;
    SystemFree(pin);
    if (value.tag == TAG_NATIVE) DestroyInstance(value.as.native);
}

void FreePins(Engine& engine) {
    while (engine.pins != nullptr) {
        // The link must be read before its pin is freed.
        Pin* next = engine.pins->next;
        SystemFree(engine.pins);
        engine.pins = next;
    }
}

} // namespace lumox
