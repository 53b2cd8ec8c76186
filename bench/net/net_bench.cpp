// Socket throughput under Wine, inside the wine session's private network namespace, against the
// test bed's blaster peer: 200 MB into a script whose onReceive reads 64 KiB at a time and drops
// the bytes, the same loop in C++ over raw WSAAsyncSelect (64 KiB and 4 KiB reads), the blaster's
// own native Python receiver, and echo round trips per second through a script.
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/host_classes.h"

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// As an integer this prints exactly in the "send 209715200" request and compares exactly with the
// bytes received. Rates divide by 1e6, so they are decimal megabytes: 209715200 bytes in 2 s give
// 104.9 MB/s.
constexpr long long kTotal = 200LL * 1024 * 1024;
constexpr int kRounds = 2000;
constexpr UINT kSocketMessage = WM_APP + 1;

// An unset variable and text that is not a number both come out as 0, which main takes to mean
// that there is no peer.
int Port() {
    const char* port = std::getenv("LUMOX_PEER_BLASTER_PORT");
    return port ? std::atoi(port) : 0;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pumps messages until `done` or 120 s.
template <typename Done>
bool Pump(Done&& done) {
    // The tick count is unsigned, so the difference below stays right even when the counter wraps
    // to 0 during the wait.
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 120000) return false;
        // Wakes for new input or after 50 ms, so both `done` and the deadline are looked at again
        // even when no message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        // The queue is emptied before the next wait, because that wait wakes for newly arrived
        // input and not for messages an earlier call already saw.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

// The raw loop: a message-only window, WSAAsyncSelect, recv of `chunk` bytes per FD_READ.
struct RawReceiver {
    SOCKET s = INVALID_SOCKET;
    std::vector<char> buffer;
    long long got = 0;
    bool closed = false;

    // The receiver is found through the window's user data. That is still null while CreateWindowW
    // sends its first messages, so those go to the default procedure.
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<RawReceiver*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (m != kSocketMessage || !self) return DefWindowProcW(w, m, wp, lp);
        const int event = WSAGETSELECTEVENT(lp);
        if (event == FD_READ || event == FD_CLOSE) {
            int r;
            // FD_READ takes one chunk: recv re-arms the notice, and bytes still waiting post
            // another message. After FD_CLOSE no further notice can be relied on, so the loop
            // reads on until recv returns 0 or an error.
            do {
                r = recv(self->s, self->buffer.data(), static_cast<int>(self->buffer.size()), 0);
                if (r > 0) self->got += r;
            } while (event == FD_CLOSE && r > 0);
            // Set only after the drain, since it ends the pump in RawRate. A reset connection also
            // ends up here, which is why RawRate compares the byte count as well.
            if (event == FD_CLOSE) self->closed = true;
        }
        return 0;
    }
};

// Megabytes per second for reads of `chunk` bytes, or 0 when the pump timed out or the count is
// not exactly kTotal.
double RawRate(int chunk) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RawReceiver::Proc;
    wc.lpszClassName = L"BenchRawSocket";
    // main calls this function twice. The second registration fails because the class already
    // exists, and the window is then made from the first one.
    RegisterClassW(&wc);
    HWND window = CreateWindowW(L"BenchRawSocket", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    RawReceiver receiver;
    receiver.buffer.resize(static_cast<std::size_t>(chunk));
    // Must be in place before WSAAsyncSelect, or Proc would pass the socket messages on to the
    // default procedure. The window is destroyed below while the receiver still exists.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
    receiver.s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(Port()));
    // The socket is still blocking here, so connect and send finish before the next step.
    connect(receiver.s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const std::string request = "send " + std::to_string(kTotal) + "\n";
    send(receiver.s, request.data(), static_cast<int>(request.size()), 0);
    const auto start = std::chrono::steady_clock::now();
    // Switches the socket to non-blocking mode. Data that arrived before this call is still
    // announced with an FD_READ.
    WSAAsyncSelect(receiver.s, window, kSocketMessage, FD_READ | FD_CLOSE);
    const bool finished = Pump([&] { return receiver.closed; });
    const double seconds = Seconds(start);
    closesocket(receiver.s);
    DestroyWindow(window);
    return finished && receiver.got == kTotal ? kTotal / seconds / 1e6 : 0;
}

// The options hold only a pointer to the registry, so the caller owns it; RunScriptEvents declares
// it first and destroys the context before it goes away.
lumox::ScriptContext* NewContext(lumox::ClassRegistry& registry) {
    lumox::FillHostClassEntries(registry);
    lumox::ContextOptions options;
    options.registry = &registry;
    return lumox::CreateContext(&options);
}

// Reads the script's global `done`. The tag is tested before the union is read, so any value other
// than a boolean counts as not finished.
bool Done(lumox::Engine& engine) {
    const lumox::Value& done = engine.globals.cells[lumox::Intern(engine, "done")];
    return done.tag == lumox::TAG_BOOLEAN && done.as.boolean;
}

// Runs the script and its events; the seconds, or a negative value when it failed.
double RunScriptEvents(const std::string& script) {
    lumox::ClassRegistry registry;
    lumox::ScriptContext* context = NewContext(registry);
    lumox::Engine& engine = *context->engine;
    // The time covers running the script text, connecting included, whereas RawRate starts its
    // clock after the request is sent.
    const auto start = std::chrono::steady_clock::now();
    const bool ran = lumox::RunTextN(*context, script.data(), script.size()) == 1;
    // A script that fails to run skips the pump, which would otherwise wait its full 120 s.
    const bool finished = ran && Pump([&] { return Done(engine); });
    const double seconds = Seconds(start);
    if (!finished) std::printf("script failed: %s\n", engine.errorBuffer);
    lumox::DestroyContext(context);
    return finished ? seconds : -1;
}

// The text is empty when the file cannot be read; main then prints a ratio of 0 and its exit code
// does not depend on it.
std::string PythonRate() {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    std::ifstream in(std::string(work ? work : ".") + "\\blaster\\python-rate.txt");
    std::string rate;
    std::getline(in, rate);
    return rate;
}

} // namespace

int main() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0 || Port() == 0) {
        std::printf("bench-net-sockets: needs Winsock and the blaster peer (LUMOX_PEER_BLASTER_PORT)\n");
        return 1;
    }
    lumox::compiler::InstallCompiler();
    const std::string port = std::to_string(Port());
    // Resetting putPos after each receive makes the next one overwrite the stream, so it does not
    // grow towards 200 MB. onClose drains what is left before it sets `done`, which stops the
    // pump. The doubled backslash leaves the newline escape for the script to interpret.
    const double scriptSeconds = RunScriptEvents(
        "got = 0; s = new StringStream(); r = new StringStream(); r.write('send " + std::to_string(kTotal) + "\\n');\n"
        "c = new Socket(); c.create();\n"
        "c.onConnect = function(e) { this.send(r, 100); };\n"
        "c.onReceive = function(e) { n = this.receive(s, 65536); if (n > 0) got += n; s.putPos = 0; };\n"
        "c.onClose = function(e) { while ((n = this.receive(s, 65536)) > 0) { got += n; s.putPos = 0; } done = true; };\n"
        "c.connect('127.0.0.1', " + port + ");\n");
    const double script = scriptSeconds > 0 ? kTotal / scriptSeconds / 1e6 : 0;
    const double raw64 = RawRate(65536);
    const double raw4 = RawRate(4096);
    const std::string python = PythonRate();
    // After the "echo" line only one byte is under way at a time, so each successful receive is
    // one round trip. At 2000 the script closes its own socket and therefore sets `done` itself.
    // With 0.5 s measured, the result is 4000 per second.
    const double echoSeconds = RunScriptEvents(
        "rounds = 0; out = new StringStream(); back = new StringStream(); out.write('echo\\n');\n"
        "c = new Socket(); c.create();\n"
        "c.onConnect = function(e) { this.send(out, 100); out.write('x'); this.send(out, 1); };\n"
        "c.onReceive = function(e) { if (this.receive(back, 16) <= 0) return; rounds++;\n"
        "  if (rounds == " + std::to_string(kRounds) + ") { this.close(); done = true; } else { out.write('x'); this.send(out, 1); } };\n"
        "c.connect('127.0.0.1', " + port + ");\n");
    std::printf("200 MB into a script (64 KiB receives): %.1f MB/s\n", script);
    std::printf("raw WSAAsyncSelect loop, 64 KiB reads:   %.1f MB/s (script/raw %.2f)\n", raw64, raw64 > 0 ? script / raw64 : 0);
    std::printf("raw WSAAsyncSelect loop, 4 KiB reads:    %.1f MB/s\n", raw4);
    std::printf("native Python receiver, 64 KiB reads:   %s MB/s (script/python %.3f)\n", python.c_str(),
                std::atof(python.c_str()) > 0 ? script / std::atof(python.c_str()) : 0);
    std::printf("echo round trips through a script:      %.0f per second\n",
                echoSeconds > 0 ? kRounds / echoSeconds : 0);
    WSACleanup();
    // The 4 KiB and Python figures are for comparison only and do not affect the exit code.
    return script > 0 && raw64 > 0 && echoSeconds > 0 ? 0 : 1;
}
