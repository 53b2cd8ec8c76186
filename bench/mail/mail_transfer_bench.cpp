// Throughput of SendMail.send and RecvMail.retr under Wine, inside the wine session's private
// network namespace: a message with a 20 MB attachment sent to aiosmtpd and fetched from dovecot
// (the smtp and pop3 peers of the network test bed), each next to Python's smtplib and poplib
// moving the same bytes between the same peers (the mailbench peer, timed in its own process).
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/host_classes.h"

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kAttachment = 20u << 20;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Escaped(const std::string& path) {
    std::string out;
    for (const char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

struct Timed {
    double seconds = -1;
    std::string last;  // the script's last value
};

// Runs the script once in a fresh context; the seconds of the statement `timed` inside it.
Timed Run(lumox::ScriptContext& context, const std::string& setup, const std::string& timed) {
    Timed result;
    if (lumox::RunTextN(context, setup.data(), setup.size()) != 1) {
        std::printf("setup failed: %s\n", context.engine->errorBuffer);
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    if (lumox::RunTextN(context, timed.data(), timed.size()) != 1) {
        std::printf("script failed: %s\n", context.engine->errorBuffer);
        return result;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.last = lumox::StringToAnsi(lumox::ToString(*context.engine, context.engine->lastResult));
    return result;
}

std::string WaitForPython(const std::string& folder) {
    for (int i = 0; i < 3000; ++i) {  // at most 300 s
        std::ifstream in(folder + "\\python.txt");
        std::string rates;
        if (std::getline(in, rates) && !rates.empty()) return rates;
        Sleep(100);
    }
    return "";
}

} // namespace

int main() {
    WSADATA data;
    const std::string work = Env("LUMOX_NET_WORK_WIN");
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0 || Env("LUMOX_PEER_SMTP_PORT").empty() ||
        Env("LUMOX_PEER_POP3_PORT").empty() || work.empty()) {
        std::printf("bench-mail-transfer: needs Winsock and the smtp, pop3 and mailbench peers\n");
        return 1;
    }
    lumox::compiler::InstallCompiler();
    lumox::ClassRegistry registry;
    lumox::FillHostClassEntries(registry);
    lumox::ContextOptions options;
    options.registry = &registry;
    lumox::ScriptContext* context = lumox::CreateContext(&options);

    // The attachment: random bytes, so that nothing along the way compresses them.
    const std::string attachment = work + "\\attachment.bin";
    {
        std::vector<char> bytes(kAttachment);
        std::mt19937 random(48);
        for (char& b : bytes) b = static_cast<char>(random());
        std::ofstream(attachment, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string message = work + "\\mailbench\\message.eml";
    const Timed send = Run(*context, R"(
m = new Mail(); m.from = "Alice <alice@x.test>"; m.to = "bob@y.test"; m.subject = "bench";
m.text = "A message with an attachment.\n";
m.addAttachment(")" + Escaped(attachment) + R"(");
m.save(")" + Escaped(message) + R"(");
bytes = m.size;
s = new SendMail(); s.server = "127.0.0.1"; s.port = )" + Env("LUMOX_PEER_SMTP_PORT") + R"(;
s.username = "alice"; s.password = "wonderland";
)",
                           "s.send(m) ? bytes : -1;");
    std::ofstream(work + "\\mailbench\\go") << Env("LUMOX_NET_WORK") << "/mailbench/message.eml\n";
    const std::string python = WaitForPython(work + "\\mailbench");
    const Timed retr = Run(*context, R"(
r = new RecvMail(); r.server = "127.0.0.1"; r.port = )" + Env("LUMOX_PEER_POP3_PORT") + R"(;
r.username = "bob"; r.password = "wonderland"; r.connect();
)",
                           "got = r.retr(4); got == null ? -1 : got.size;");
    lumox::DestroyContext(context);
    WSACleanup();

    const double sendBytes = std::atof(send.last.c_str());
    const double retrBytes = std::atof(retr.last.c_str());
    double smtplibRate = 0, poplibRate = 0;
    std::sscanf(python.c_str(), "%lf %lf", &smtplibRate, &poplibRate);
    const double sendRate = send.seconds > 0 && sendBytes > 0 ? sendBytes / 1e6 / send.seconds : 0;
    const double retrRate = retr.seconds > 0 && retrBytes > 0 ? retrBytes / 1e6 / retr.seconds : 0;
    std::printf("message of %.1f MB (20 MB attachment)\n", sendBytes / 1e6);
    std::printf("SendMail.send to aiosmtpd:  %7.1f MB/s   smtplib %7.1f MB/s   ratio %.2f\n", sendRate, smtplibRate,
                smtplibRate > 0 ? sendRate / smtplibRate : 0);
    std::printf("RecvMail.retr from dovecot: %7.1f MB/s   poplib  %7.1f MB/s   ratio %.2f\n", retrRate, poplibRate,
                poplibRate > 0 ? retrRate / poplibRate : 0);
    return sendRate > 0 && retrRate > 0 ? 0 : 1;
}
