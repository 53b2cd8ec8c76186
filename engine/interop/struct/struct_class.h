// The script classes Struct and StructArray over the structure layouts, and the operations DLL
// calls use to turn Struct objects into plain images and images back into Struct objects.
#pragma once

#include "engine/interop/struct/native_struct.h"
#include "engine/interop/struct/pointer_rules.h"
#include "engine/interop/struct/struct_image.h"
#include "engine/value/value.h"

#include <memory>
#include <optional>
#include <string_view>

namespace lumox {

struct Engine;

// Binds `Struct`, then `StructArray`, and installs StructArray's element access.
void RegisterStructClasses(Engine& engine);

namespace interop {

// The layout of the structure type whose text the global `name` holds, under the current
// Struct.align; null when that global holds no valid type text.
std::shared_ptr<const StructLayout> LayoutOfNamedStruct(Engine& engine, std::u16string_view name);

bool IsStructValue(const Value& value);
// The structure a Struct object shows (its bytes and the values of its pointer members); none
// when the value is not a Struct.
std::optional<StructImage> StructImageOf(Engine& engine, const Value& value);
// A new Struct object over a copy of the image; null when the engine has no Struct class bound.
Value NewStructValue(Engine& engine, const StructImage& image);

// How the pointer rules see a script value.
ScriptValueKind KindOfValue(const Value& value);
// The engine's ANSI conversions for native copies.
const TextCodec& EngineTextCodec();

} // namespace interop
} // namespace lumox
