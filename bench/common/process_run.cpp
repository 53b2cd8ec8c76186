/*
 * Runs a shell command in a forked child and collects its output, wall time and peak memory, and
 * writes the temporary program files such commands read. The parent drains the pipe until the
 * child's side closes and only then waits for it, since a child blocked on a full pipe would never
 * exit.
 */
#include "bench/common/process_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumox::bench {

ProcessResult RunProcess(const std::string& command) {
    ProcessResult result;
    int channel[2];
    if (pipe(channel) != 0) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return result;
    }
    if (child == 0) {
        dup2(channel[1], 1);
        dup2(channel[1], 2);
        close(channel[0]);
        close(channel[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves the stdio buffers copied from the parent
        // unflushed, so nothing is printed twice.
        _exit(127);
    }
    // While the parent holds a write end, read would never report the end of the output.
    close(channel[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKilobytes = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r')) {
        result.output.pop_back();
    }
    return result;
}

std::string WriteTempFile(const std::string& text, const char* suffix) {
    char path[] = "/tmp/lumox-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    close(fd);
    // mkstemp needs the X's at the end of its template, so the suffix is added by renaming.
    const std::string named = std::string(path) + suffix;
    std::rename(path, named.c_str());
    std::ofstream(named) << text;
    return named;
}

} // namespace lumox::bench
