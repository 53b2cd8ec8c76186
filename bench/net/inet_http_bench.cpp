// getUrl throughput under Wine, inside the wine session's private network namespace: 200 MiB from
// the test bed's nginx peer into the NUL device (so the disk is out of the picture), without and
// with an onGetUrl handler (one call per 512-byte block), next to curl fetching the same file
// natively (the peer measures it).
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/host_classes.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr double kTotal = 200.0 * 1024 * 1024;

std::string Port() {
    const char* port = std::getenv("LUMOX_PEER_HTTP_BENCH_PORT");
    return port ? port : "";
}

// Runs the script; its seconds, or a negative value when its last value is not the expected text.
double TimeScript(const std::string& script, const char* expected = "true") {
    lumox::ClassRegistry registry;
    lumox::FillHostClassEntries(registry);
    lumox::ContextOptions options;
    options.registry = &registry;
    lumox::ScriptContext* context = lumox::CreateContext(&options);
    const auto start = std::chrono::steady_clock::now();
    const bool ran = lumox::RunTextN(*context, script.data(), script.size()) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = ran && lumox::StringToAnsi(context->engine->lastResult) == expected;
    if (!ok)
        std::printf("script failed: %s %s\n", lumox::StringToAnsi(context->engine->lastResult).c_str(),
                    context->engine->errorBuffer);
    lumox::DestroyContext(context);
    return ok ? seconds : -1;
}

// curl's rate, written by the peer once it measured it.
double CurlRate() {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    for (int i = 0; i < 600; ++i) {
        std::ifstream in(std::string(work ? work : ".") + "\\http_bench\\curl-rate.txt");
        std::string rate;
        if (std::getline(in, rate)) return std::atof(rate.c_str());
        Sleep(100);
    }
    return 0;
}

double Rate(double seconds) { return seconds > 0 ? kTotal / seconds / 1e6 : 0; }

} // namespace

int main() {
    if (Port().empty()) {
        std::printf("bench-net-inet-http: needs the http_bench peer (LUMOX_PEER_HTTP_BENCH_PORT)\n");
        return 1;
    }
    lumox::compiler::InstallCompiler();
    const double curl = CurlRate();  // first, so that the two never share the peer
    const std::string url = "'http://127.0.0.1:" + Port() + "/bench.bin'";
    const double bare = Rate(TimeScript("inet = new Inet(); r = inet.getUrl(" + url + ", 'NUL'); '' + r"));
    const double handled = Rate(TimeScript(
        "inet = new Inet(); blocks = 0; inet.onGetUrl = function(code, text) { blocks++; return true; };\n"
        "r = inet.getUrl(" + url + ", 'NUL'); r + ' ' + blocks", "true 409600"));
    std::printf("getUrl of 200 MiB, no handler:           %.1f MB/s\n", bare);
    std::printf("getUrl of 200 MiB, a handler per block:  %.1f MB/s\n", handled);
    std::printf("curl, natively:                          %.1f MB/s (getUrl/curl %.3f, with handler %.3f)\n", curl,
                curl > 0 ? bare / curl : 0, curl > 0 ? handled / curl : 0);
    return bare > 0 && handled > 0 && curl > 0 ? 0 : 1;
}
