// TEMPORARY GLUE: see inet_class_temporary_glue.h.
#include "hostlib/net/inet_class_temporary_glue.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/heap/heap.h"
#include "hostlib/net/ftp_session_class.h"
#include "hostlib/net/inet_http_members.h"

namespace lumox {
namespace {

struct Inet {
    Value self;
    Value onGetUrl;
};

void GetOnGetUrl(PropertyCall& c) { c.cell = c.self<Inet>().onGetUrl; }
void SetOnGetUrl(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION) c.self<Inet>().onGetUrl = c.cell;
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* inet = new Inet;
    WrapInstance(engine, result, cls, inet);
    inet->self = result;
}
void Destroy(NativeClass*, void* instance) { delete static_cast<Inet*>(instance); }
void Mark(Engine& engine, NativeClass*, void* instance) { MarkValue(engine, static_cast<Inet*>(instance)->onGetUrl); }

constexpr std::array kMembers{
    Property("onGetUrl", GetOnGetUrl, SetOnGetUrl),
    Method("openFtp", InetOpenFtp),
};
constexpr auto kInetHttpMembers = InetHttpMembers<Inet, &Inet::onGetUrl, &Inet::self>();

constexpr ClassDefinition kInet{
    .name = "Inet",
    .text = "[object Inet]",
    .members = kMembers,
    .sharedMembers = kInetHttpMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
};

} // namespace

void RegisterInetClass(Engine& engine) {
    BindClass(engine, kInet);
    RegisterFtpSessionClass(engine);
}

} // namespace lumox
