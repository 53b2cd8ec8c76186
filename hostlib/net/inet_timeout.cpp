#include "hostlib/net/inet_timeout.h"

#include <atomic>

namespace lumox {
namespace {

std::atomic<DWORD> timeoutForTesting{0};

} // namespace

DWORD InetTimeoutMs() {
    const DWORD shortened = timeoutForTesting.load();
    return shortened != 0 ? shortened : kInetTimeoutMs;
}

void SetInetTimeoutForTesting(DWORD ms) { timeoutForTesting.store(ms); }

void ApplyInetTimeouts(decltype(&InternetSetOptionA) setOption, HINTERNET handle) {
    DWORD ms = InetTimeoutMs();
    for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                               INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        setOption(handle, option, &ms, sizeof ms);
    }
}

} // namespace lumox
