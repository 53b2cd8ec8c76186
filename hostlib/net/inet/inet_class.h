// The Inet class: `new Inet()`, its handler cells onPinging and onGetUrl, and its members, each
// family of members in files of its own (ping_members, mx_member, dns_servers_member,
// ip_config_class here; inet_http_members.h and ftp_session_class.h beside this folder). The
// member table is in inet_class.cpp, one line a member.
#pragma once

namespace lumox {

struct ClassDefinition;
struct Engine;

void RegisterInetClass(Engine& engine);

extern const ClassDefinition kInetClass;

} // namespace lumox
