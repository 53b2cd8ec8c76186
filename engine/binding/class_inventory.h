// The class inventory: every global of an engine that holds a class object, an object or a
// function of a native class, with the members its class describes, and the global constants —
// read from the live registration (the classes' member tables and the globals), so that what it
// lists is what scripts of that engine can use. Authors read it to see what a build offers.
#pragma once

#include "engine/binding/member_info.h"

#include <string>
#include <vector>

namespace lumox {

struct Engine;

struct InventoryEntry {
    std::string name;       // the global
    std::string kind;       // "class" (new X works), "object", "function" or "constant"
    std::string text;       // the class object's toString; a constant's value
    std::string sameAs;     // an earlier global bound to the same class (an alias), or empty
    std::vector<MemberInfo> members;
};

// The globals in the order of their symbols (registration order).
std::vector<InventoryEntry> ClassInventory(Engine& engine);

// One entry a line ("Name kind: text"), then its members indented, one a line with kind and
// receiver.
std::string InventoryText(const std::vector<InventoryEntry>& inventory);
// A JSON array of {"name", "kind", "text", "sameAs"?, "members": [{"name", "kind", "on"}]}.
std::string InventoryJson(const std::vector<InventoryEntry>& inventory);

} // namespace lumox
