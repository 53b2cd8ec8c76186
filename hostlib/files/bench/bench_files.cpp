// Folder.size and folder copy over a generated tree of 20,000 files in 200 folders, next to
// `du -sb --apparent-size` and `cp -r` of the same tree in the same run. The Linux peers start
// through their Unix paths with CreateProcessA; Wine gives no handle that follows a Unix process,
// so each peer run ends by writing a marker file that the bench waits for. Best of three runs.
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "hostlib/host_classes.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

std::string UnixName(const std::string& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    const std::wstring wide(path.begin(), path.end());
    char* unix = convert(wide.c_str());
    if (unix == nullptr) return {};
    std::string name = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return name;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a shell command line through /bin/sh and waits for its marker; the seconds it took, or a
// negative figure when it could not start or did not finish within a minute.
double RunShell(const std::string& work, const std::string& command) {
    const std::string marker = work + "\\peer-done";
    DeleteFileA(marker.c_str());
    std::string line = "/bin/sh -c \"" + command + "; touch '" + UnixName(marker) + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    while (!Exists(marker)) {
        if (Clock::now() - start > std::chrono::minutes(1)) return -1;
        Sleep(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(const std::function<double()>& run) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) best = std::min(best, run());
    return best;
}

// Runs script text in the context and gives its last value as text.
std::string RunText(lumox::ScriptContext* context, const std::string& text) {
    if (lumox::RunTextN(*context, text.data(), text.size()) != 1) return "error: " + std::string(context->engine->errorBuffer);
    return lumox::StringToAnsi(lumox::ToString(*context->engine, context->engine->lastResult));
}

std::string Escaped(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

} // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string work = std::string(temp) + "lumox-bench-files-" + std::to_string(GetCurrentProcessId());
    const std::string tree = work + "\\tree", copy = work + "\\copy";
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA(tree.c_str(), nullptr);
    std::uint64_t expected = 0;
    for (int d = 0; d < kFolders; ++d) {
        const std::string folder = tree + "\\folder" + std::to_string(d);
        CreateDirectoryA(folder.c_str(), nullptr);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            const std::string content(std::size_t(1 + (d * kFilesPerFolder + f) % 4000), 'x');
            std::ofstream(folder + "\\file" + std::to_string(f) + ".dat", std::ios::binary) << content;
            expected += content.size();
        }
    }

    lumox::compiler::InstallCompiler();
    lumox::ClassRegistry registry;
    lumox::FillHostClassEntries(registry);
    lumox::ContextOptions options;
    options.registry = &registry;
    lumox::ScriptContext* context = lumox::CreateContext(&options);
    const std::string folderOfTree = "new Folder(\"" + Escaped(tree) + "\")";
    const std::string unixTree = UnixName(tree), unixCopy = UnixName(copy);
    bool ok = !unixTree.empty();

    std::string size;
    const double ours = Best([&] {
        const auto start = Clock::now();
        size = RunText(context, folderOfTree + ".size");
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
    const double du = Best([&] { return RunShell(work, "du -sb --apparent-size '" + unixTree + "/' > /dev/null"); });
    ok = ok && size == std::to_string(expected) && du >= 0;

    const auto removeCopy = [&] { RunShell(work, "rm -rf '" + unixCopy + "'"); };
    std::string copied;
    const double ourCopy = Best([&] {
        removeCopy();
        const auto start = Clock::now();
        copied = RunText(context, folderOfTree + ".copy(\"" + Escaped(copy) + "\")");
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
    const std::string copySize = RunText(context, "new Folder(\"" + Escaped(copy) + "\").size");
    const double cp = Best([&] {
        removeCopy();
        return RunShell(work, "cp -r '" + unixTree + "' '" + unixCopy + "'");
    });
    ok = ok && copied == "true" && copySize == std::to_string(expected) && cp >= 0;

    std::printf("tree: %d files in %d folders, %llu bytes\n", kFolders * kFilesPerFolder, kFolders,
                static_cast<unsigned long long>(expected));
    std::printf("%-12s %10s %10s %8s\n", "", "Folder", "peer", "ratio");
    std::printf("%-12s %9.3fs %9.3fs %7.2fx  (du -sb --apparent-size)\n", "size", ours, du, ours / du);
    std::printf("%-12s %9.3fs %9.3fs %7.2fx  (cp -r)\n", "copy", ourCopy, cp, ourCopy / cp);
    if (!ok) std::printf("mismatch: size %s (expected %llu), copy %s, copied size %s\n", size.c_str(),
                         static_cast<unsigned long long>(expected), copied.c_str(), copySize.c_str());

    lumox::DestroyContext(context);
    RunShell(work, "rm -rf '" + unixTree + "' '" + unixCopy + "'");
    DeleteFileA((work + "\\peer-done").c_str());
    RemoveDirectoryA(work.c_str());
    return ok ? 0 : 1;
}
