#include "engine/binding/member_info.h"

namespace lumox {

void AppendMembers(std::vector<MemberInfo>& out, std::span<const std::string_view> names, MemberKind kind,
                   Receiver receiver) {
    for (std::string_view name : names) out.push_back(MemberInfo{name, kind, receiver});
}

std::string_view MemberKindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Method: return "method";
    case MemberKind::ReadOnly: return "read-only";
    case MemberKind::ReadWrite: return "read/write";
    case MemberKind::Constant: return "constant";
    }
    return "method";
}

std::string_view ReceiverName(Receiver receiver) {
    switch (receiver) {
    case Receiver::Instance: return "instance";
    case Receiver::ClassObject: return "class";
    case Receiver::Both: return "both";
    }
    return "instance";
}

} // namespace lumox
