// ping reports each line through onPinging(code, time, text) and answers the number of replies;
// isInetConnected sends four echoes without handler calls. Both take ICMP.DLL's path when the
// library has its three functions, the raw socket's otherwise.
#include "hostlib/net/inet/ping_members.h"

#include "engine/binding/class_binding.h"
#include "engine/strings/string_record.h"
#include "hostlib/net/inet/host_address.h"
#include "hostlib/net/inet/icmp_library.h"
#include "hostlib/net/inet/inet_instance.h"
#include "hostlib/net/inet/inet_settings.h"
#include "hostlib/net/inet/pinger.h"

namespace lumox {
namespace {

// Resolves the host and sends the echoes; an unknown host is reported with code 2.
std::int64_t Ping(const std::string& host, std::int64_t count, const PingReport& report) {
    const auto address = ResolveIPv4(host);
    if (!address) {
        report(kPingFailed, 0, "Unkown host " + host);
        return 0;
    }
    const PingTarget target{host, *address, count};
    const InetSettings& settings = CurrentInetSettings();
    const IcmpLibrary icmp;
    if (icmp.usable() && !settings.forceRawPing)
        return PingThroughIcmpLibrary(icmp, target, settings.icmpTimeoutMs, report);
    return PingThroughRawSocket(target, settings.rawTimeoutMs, report);
}

} // namespace

void InetPing(MethodCall& c) {
    c.result = Value::Integer(0);
    const auto count = c.integer(2);
    if (!count || *count <= 0) return;
    auto& inet = c.self<InetInstance>();
    bool engineEnded = false;
    const PingReport report = [&](int code, int time, const std::string& text) {
        if (engineEnded) return false;
        const HandlerRun run = CallInetHandler(
            inet, &InetInstance::onPinging,
            {Value::Integer(code), Value::Integer(time), StringFromAnsi(c.engine, text)});
        engineEnded = run == HandlerRun::EngineEnded;
        return !engineEnded;
    };
    const std::int64_t replies = Ping(c.ansi(1).value_or(""), *count, report);
    if (!engineEnded) c.result = Value::Integer(replies);
}

void InetIsConnected(MethodCall& c) {
    const std::string host = c.ansi(1).value_or(CurrentInetSettings().defaultHost);
    const auto quiet = [](int, int, const std::string&) { return true; };
    c.result = Value::Boolean(Ping(host, 4, quiet) > 0);
}

} // namespace lumox
