#include "hostlib/net/inet/inet_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/heap/heap.h"
#include "hostlib/net/ftp_session_class.h"
#include "hostlib/net/inet/dns_servers_member.h"
#include "hostlib/net/inet/inet_instance.h"
#include "hostlib/net/inet/ip_config_class.h"
#include "hostlib/net/inet/mx_member.h"
#include "hostlib/net/inet/ping_members.h"
#include "hostlib/net/inet_http_members.h"

#include <array>

namespace lumox {
namespace {

// A get gives the handler or undefined; a set keeps a function and ignores anything else.
template <Value InetInstance::*cell>
void GetHandler(PropertyCall& c) {
    c.cell = c.self<InetInstance>().*cell;
}
template <Value InetInstance::*cell>
void SetHandler(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION) c.self<InetInstance>().*cell = c.cell;
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* inet = new InetInstance(engine);
    WrapInstance(engine, result, cls, inet);
    inet->self = result;
}

// A destroy while a handler runs (the engine ending inside it) leaves the freeing to the member.
void Destroy(NativeClass*, void* instance) {
    auto* inet = static_cast<InetInstance*>(instance);
    if (inet == nullptr) return;
    if (inet->busy > 0) inet->orphaned = true;
    else delete inet;
}

void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto* inet = static_cast<const InetInstance*>(instance);
    MarkValue(engine, inet->onPinging);
    MarkValue(engine, inet->onGetUrl);
}

// One line a member; each member's code is in files of its own. A member that calls a handler
// does it through CallInetHandler (inet_instance.h). The HTTP members (getUrl and the header
// queries) come as one set from inet_http_members.h.
constexpr std::array kMembers{
    Method("ping", InetPing),
    Method("isInetConnected", InetIsConnected),
    Method("mxfind", InetMxFind),
    Method("getDNS", InetGetDns),
    Method("getIPConfig", InetGetIPConfig),
    Method("openFtp", InetOpenFtp),
    Property("onPinging", GetHandler<&InetInstance::onPinging>, SetHandler<&InetInstance::onPinging>),
    Property("onGetUrl", GetHandler<&InetInstance::onGetUrl>, SetHandler<&InetInstance::onGetUrl>),
};

constexpr auto kHttpMembers = InetHttpMembers<InetInstance, &InetInstance::onGetUrl, &InetInstance::self>();

} // namespace

constexpr ClassDefinition kInetClass{
    .name = "Inet",
    .text = "[object Inet]",
    .members = kMembers,
    .sharedMembers = kHttpMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
};

// The registration slot of Inet; the FTP session class, whose objects only openFtp makes, is bound
// here too.
void RegisterInetClass(Engine& engine) {
    BindClass(engine, kInetClass);
    RegisterFtpSessionClass(engine);
}

} // namespace lumox
