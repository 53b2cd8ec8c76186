// What a class says of its members, for the class inventory: each member's name, kind and which
// receivers answer it. Declarative classes (class_binding.h) describe themselves from their member
// tables; the built-in classes describe the name tables they dispatch on.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace lumox {

enum class MemberKind : unsigned char {
    Method,
    ReadOnly,   // a property that ignores stores
    ReadWrite,  // a property that converts and applies stores
    Constant,   // a property whose value never changes
};

// Which values answer a member: the class's instances, its class object (the global), or both.
enum class Receiver : unsigned char { Instance, ClassObject, Both };

struct MemberInfo {
    std::string_view name;
    MemberKind kind = MemberKind::Method;
    Receiver receiver = Receiver::Instance;
};

// Appends names of one kind and receiver: the describe slot of a class that keeps a name table.
void AppendMembers(std::vector<MemberInfo>& out, std::span<const std::string_view> names, MemberKind kind,
                   Receiver receiver = Receiver::Instance);

std::string_view MemberKindName(MemberKind kind);
std::string_view ReceiverName(Receiver receiver);

} // namespace lumox
