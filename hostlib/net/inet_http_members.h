// The HTTP members' entries for the Inet class's member table. `Instance` is the class's
// instance type, `OnGetUrl` its onGetUrl cell and `Self` its own value (the handler's `this`):
//
//   constexpr auto kInetHttpMembers = InetHttpMembers<Inet, &Inet::onGetUrl, &Inet::self>();
//
// as the definition's `sharedMembers`, or the five entries copied into its table.
#pragma once

#include "engine/binding/class_binding.h"
#include "hostlib/net/inet_http.h"

#include <array>

namespace lumox {

template <typename Instance, Value Instance::*OnGetUrl, Value Instance::*Self>
void InetGetUrlMember(MethodCall& c) {
    const Instance& inet = c.self<Instance>();
    InetGetUrl(c, GetUrlHandler{inet.*OnGetUrl, inet.*Self});
}

template <typename Instance, Value Instance::*OnGetUrl, Value Instance::*Self>
constexpr std::array<Member, 5> InetHttpMembers() {
    return {
        Method("getUrl", InetGetUrlMember<Instance, OnGetUrl, Self>),
        Method("getHttpFileSize", InetGetHttpFileSize),
        Method("getHttpFileStatus", InetGetHttpFileStatus),
        Method("getHttpFileLastModifiedTime", InetGetHttpFileLastModifiedTime),
        Method("getHttpFileHeader", InetGetHttpFileHeader),
    };
}

} // namespace lumox
