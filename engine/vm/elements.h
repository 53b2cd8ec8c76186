// The element instructions o[k] on every kind of value: GETELEM, SETELEM, DELELEM and the
// for-in step ENUM.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Engine;

Value GetElement(Engine& engine, const Value& object, const Value& key);
void SetElement(Engine& engine, const Value& object, const Value& key, const Value& value);
void DeleteElement(Engine& engine, const Value& object, const Value& key);
// Replaces object with the element or name at position and position with found (a boolean).
void EnumerateStep(Engine& engine, Value& object, Value& position);

} // namespace lumox
