// FTP session throughput under Wine, inside the wine session's private network namespace, against
// the test bed's pyftpdlib peer: download of 200 MiB into the NUL device and upload of 200 MiB
// (a sparse local file), each without and with a handler (one call per 512-byte block), next to
// curl against the same server (the peer measures it).
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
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
    const char* port = std::getenv("LUMOX_PEER_FTP_BENCH_PORT");
    return port ? port : "";
}

std::string WorkPath(const std::string& name) {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    return std::string(work ? work : ".") + "\\" + name;
}

// Runs `prepare`, then times `timed` in the same context; the seconds, or a negative value when
// the timed script's last value is not "true".
double TimeScript(const std::string& prepare, const std::string& timed) {
    lumox::ClassRegistry registry;
    lumox::FillHostClassEntries(registry);
    lumox::ContextOptions options;
    options.registry = &registry;
    lumox::ScriptContext* context = lumox::CreateContext(&options);
    bool ok = lumox::RunTextN(*context, prepare.data(), prepare.size()) == 1;
    const auto start = std::chrono::steady_clock::now();
    ok = ok && lumox::RunTextN(*context, timed.data(), timed.size()) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ok = ok && lumox::StringToAnsi(context->engine->lastResult) == "true";
    if (!ok)
        std::printf("script failed: %s %s\n", lumox::StringToAnsi(context->engine->lastResult).c_str(),
                    context->engine->errorBuffer);
    lumox::DestroyContext(context);
    return ok ? seconds : -1;
}

double Rate(double seconds) { return seconds > 0 ? kTotal / seconds / 1e6 : 0; }

// A 200 MiB local file of zeros for the uploads.
bool MakeUploadFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(kTotal);
    const bool ok = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

} // namespace

int main() {
    if (Port().empty()) {
        std::printf("bench-net-ftp: needs the ftp_bench peer (LUMOX_PEER_FTP_BENCH_PORT)\n");
        return 1;
    }
    lumox::compiler::InstallCompiler();
    // curl first, so that the two never share the server.
    double curlDown = 0, curlUp = 0;
    for (int i = 0; i < 1200 && curlDown == 0; ++i) {
        std::ifstream in(WorkPath("ftp_bench\\curl-rates.txt"));
        if (!(in >> curlDown >> curlUp)) Sleep(100);
    }
    const std::string upload = WorkPath("upload.bin");
    if (!MakeUploadFile(upload)) {
        std::printf("bench-net-ftp: cannot make the upload file\n");
        return 1;
    }
    std::string escaped;
    for (const char ch : upload) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    const std::string connect = "inet = new Inet(); ftp = inet.openFtp('127.0.0.1', " + Port() +
                                ", 'lumox', 'testpass', true); ftp.connect();\n"
                                "blocks = 0; count = function(p) { blocks++; return true; };\n";
    const double down = Rate(TimeScript(connect, "r = ftp.download('bench.bin', 'NUL'); '' + r"));
    const double downHandled =
        Rate(TimeScript(connect + "ftp.onDownload = count;", "r = ftp.download('bench.bin', 'NUL'); '' + (r && blocks == 409600)"));
    const double up = Rate(TimeScript(connect, "r = ftp.upload('up.bin', '" + escaped + "'); '' + r"));
    const double upHandled = Rate(TimeScript(connect + "ftp.onUpload = count;",
                                             "r = ftp.upload('up.bin', '" + escaped + "'); '' + (r && blocks == 409600)"));
    TimeScript(connect, "'' + ftp.deleteFile('up.bin')");
    DeleteFileA(upload.c_str());
    std::printf("download of 200 MiB, no handler:          %.1f MB/s (curl %.1f, ratio %.3f)\n", down, curlDown,
                curlDown > 0 ? down / curlDown : 0);
    std::printf("download of 200 MiB, a handler per block: %.1f MB/s\n", downHandled);
    std::printf("upload of 200 MiB, no handler:            %.1f MB/s (curl %.1f, ratio %.3f)\n", up, curlUp,
                curlUp > 0 ? up / curlUp : 0);
    std::printf("upload of 200 MiB, a handler per block:   %.1f MB/s\n", upHandled);
    return down > 0 && downHandled > 0 && up > 0 && upHandled > 0 && curlDown > 0 && curlUp > 0 ? 0 : 1;
}
