#include "tools/lumox-pack/package/removed_on_interrupt.h"

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <iterator>
#include <unistd.h>
#endif

namespace lumox::pack {

#ifdef _WIN32

RemovedOnInterrupt::RemovedOnInterrupt(const std::string&) {}
RemovedOnInterrupt::~RemovedOnInterrupt() = default;

#else

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What the handler reads: written only while no handler is installed.
char removedPath[4096];
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

extern "C" void removeAndEnd(int signal) {
    ::unlink(removedPath);  // async-signal-safe, like the two calls after it
    std::signal(signal, SIG_DFL);
    ::raise(signal);        // delivered once this handler returns: the process ends by the signal
}

} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) {
    if (path.size() >= sizeof removedPath) return;  // too long to keep: the failure path still removes it
    std::memcpy(removedPath, path.c_str(), path.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        installed[i] = ::sigaction(kSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN &&
                       ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

#endif

} // namespace lumox::pack
