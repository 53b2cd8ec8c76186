#include "engine/binding/class_inventory.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <cstdio>
#include <map>

namespace lumox {
namespace {

std::string KindOfNative(const NativeHandle& handle) {
    if (handle.instance != nullptr) return "object";
    const NativeClass& cls = *handle.cls;
    if (cls.construct != nullptr) return "class";
    if (cls.call != nullptr && cls.invoke == nullptr && cls.property == nullptr) return "function";
    return "object";
}

bool IsConstant(const Value& value) {
    switch (value.tag) {
    case TAG_NULL:
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_STRING:
    case TAG_DOUBLE:
    case TAG_NAN: return true;
    default: return false;
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

} // namespace

std::vector<InventoryEntry> ClassInventory(Engine& engine) {
    std::vector<InventoryEntry> inventory;
    std::map<const NativeClass*, std::string> firstName;
    for (std::uint32_t id = 0; id < engine.symbols.count && id < engine.globals.count; ++id) {
        const Value global = engine.globals.cells[id];
        InventoryEntry entry;
        entry.name = std::string(SymbolName(engine, SymbolId(id)));
        if (global.tag == TAG_NATIVE) {
            const NativeHandle& handle = *global.as.native;
            entry.kind = KindOfNative(handle);
            if (entry.kind != "function") entry.text = StringToAnsi(ToString(engine, global));
            const auto [known, added] = firstName.emplace(handle.cls, entry.name);
            if (!added) entry.sameAs = known->second;
            if (handle.cls->describe != nullptr) handle.cls->describe(handle.cls, entry.members);
        } else if (IsConstant(global)) {
            entry.kind = "constant";
            entry.text = StringToAnsi(ToString(engine, global));
        } else {
            continue;
        }
        inventory.push_back(std::move(entry));
    }
    return inventory;
}

std::string InventoryText(const std::vector<InventoryEntry>& inventory) {
    std::string out;
    for (const InventoryEntry& entry : inventory) {
        out += entry.name + " " + entry.kind;
        if (!entry.sameAs.empty()) out += " (same as " + entry.sameAs + ")";
        if (!entry.text.empty()) out += ": " + entry.text;
        out += "\n";
        if (!entry.sameAs.empty()) continue;
        for (const MemberInfo& member : entry.members) {
            out += "    " + std::string(member.name) + " " + std::string(MemberKindName(member.kind));
            if (member.receiver != Receiver::Instance) out += " (" + std::string(ReceiverName(member.receiver)) + ")";
            out += "\n";
        }
    }
    return out;
}

std::string InventoryJson(const std::vector<InventoryEntry>& inventory) {
    std::string out = "[";
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        const InventoryEntry& entry = inventory[i];
        out += i == 0 ? "\n  {" : ",\n  {";
        out += "\"name\": ";
        AppendJsonString(out, entry.name);
        out += ", \"kind\": ";
        AppendJsonString(out, entry.kind);
        out += ", \"text\": ";
        AppendJsonString(out, entry.text);
        if (!entry.sameAs.empty()) {
            out += ", \"sameAs\": ";
            AppendJsonString(out, entry.sameAs);
        }
        out += ", \"members\": [";
        for (std::size_t m = 0; m < entry.members.size(); ++m) {
            const MemberInfo& member = entry.members[m];
            out += m == 0 ? "{\"name\": " : ", {\"name\": ";
            AppendJsonString(out, member.name);
            out += ", \"kind\": ";
            AppendJsonString(out, MemberKindName(member.kind));
            out += ", \"on\": ";
            AppendJsonString(out, ReceiverName(member.receiver));
            out += "}";
        }
        out += "]}";
    }
    out += inventory.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace lumox
