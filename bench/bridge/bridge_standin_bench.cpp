// FlashCall round trips through the stand-in control (registered under the control's class id)
// into the main frame's bridge: the movie fires FlashCall (its scenario's "calls" steps), the
// frame's handler runs handleFlashCall, a script function answers, and the XML goes back through
// SetReturnValue. For a small call (add 2 numbers) and a large one (a 10 kB string and a
// 1,000-element array, echoed), the control's own timing next to the same requests handed to
// handleFlashCall directly in this process (the native bench's method, without the COM hop).
// Every answer the control kept is checked against the direct answer and the script's count.
// Run under Wine inside the wine session: bench-bridge-standin.exe
#include "engine/context/script_context.h"
#include "framework/com/ole_session.h"
#include "framework/tests/test_support.h"
#include "shell/app/script_engine_setup.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/main_frame.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace lumox;

namespace {

using Clock = std::chrono::steady_clock;

std::u16string readRequest(const char* unixPath) {
    std::ifstream in(mainframe::ansiFromWide(test::windowsPath(unixPath)), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::u16string(text.begin(), text.end()); // ASCII
}

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The scenario's "Calls" line: count, milliseconds, the last answer.
struct TimedCalls {
    long count = 0;
    double milliseconds = 0;
    std::wstring answer;
};

std::vector<TimedCalls> timedCalls(const test::StandinLog& log) {
    std::vector<TimedCalls> result;
    for (const std::wstring& line : log.lines(L"Calls")) {
        const std::size_t a = line.find(L'\t'), b = line.find(L'\t', a + 1), c = line.find(L'\t', b + 1);
        if (c == std::wstring::npos) continue;
        result.push_back({std::wcstol(line.c_str() + a + 1, nullptr, 10), std::wcstod(line.c_str() + b + 1, nullptr),
                          line.substr(c + 1)});
    }
    return result;
}

// Pumps until the movie's last step ("log done") has run `runs` times in all, or five minutes
// have passed; then every Calls line so far.
std::vector<TimedCalls> playCalls(const test::StandinLog& log, std::size_t runs) {
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    while (log.lines(L"Log\tdone").size() < runs && Clock::now() < deadline) test::pumpFor(50);
    return timedCalls(log);
}

struct Kind {
    const char* label;
    std::u16string request;
    std::u16string directAnswer;
    double directPerSecond = 0;
};

// The native bench's method: handleFlashCall in a loop, as many calls as the movie made.
void measureDirect(bridge::Bridge& bridge, Kind& kind, long calls) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) kind.directAnswer = bridge.handleFlashCall(kind.request);
    kind.directPerSecond = calls / std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main() {
    app::setUpScriptEngine();
    framework::OleSession ole;
    test::StandinLog log;
    Kind kinds[] = {{"small (add 2 numbers)", readRequest(SMALL_REQUEST), {}},
                    {"large (10 kB string + 1,000-element array, echoed)", readRequest(LARGE_REQUEST), {}}};

    package::SettingsRecord settings;
    settings.width = 320;
    settings.height = 240;
    mainframe::FrameContext context;
    context.settings = &settings;
    context.resources = GetModuleHandleW(nullptr);
    context.additionalFile = [](std::string_view) { return std::string(); };
    context.createContext = [] { return CreateContext(); };
    context.moduleResource = [](std::string_view) -> const std::vector<std::uint8_t>* { return nullptr; };
    mainframe::CMainFrame frame(std::move(context));
    if (!frame.createMainFrame(nullptr)) {
        std::fprintf(stderr, "the control cannot be created (is the stand-in registered?)\n");
        return 1;
    }
    bridge::Bridge& bridge = frame.bridge();
    bridge.dispatchCommand(u"Lumox_Eval", u"var calls = 0;"
                                          u"function add(a, b) { calls = calls + 1; return a + b; }"
                                          u"function echo(a) { calls = calls + 1; return a; }"
                                          u"function callCount() { return calls; }");
    // The movie's scenario fires both kinds inside its first frame, then logs "done".
    const std::string movie = mainframe::ansiFromWide(test::windowsPath(CALLS_MOVIE));
    if (!frame.loadMovie(movie)) {
        std::fprintf(stderr, "the movie cannot be loaded\n");
        return 1;
    }
    const std::vector<TimedCalls> timed = playCalls(log, 1);
    if (timed.size() != 2) {
        std::fprintf(stderr, "the movie logged %zu Calls lines, not 2\n", timed.size());
        return 1;
    }

    long scriptCalls = 0;
    for (int i = 0; i < 2; ++i) {
        measureDirect(bridge, kinds[i], timed[i].count);
        scriptCalls += 2 * timed[i].count;
    }

    // The answers: the control's last ones as handleFlashCall gives them directly, with the
    // content each request asks for, and every call reached the script.
    bool right = true;
    auto check = [&](bool ok, const char* what) {
        if (!ok) std::fprintf(stderr, "wrong: %s\n", what);
        right = right && ok;
    };
    check(kinds[0].directAnswer == u"<number>5</number>", "the small call's answer is not 5");
    check(kinds[1].directAnswer.find(u"<string>" + std::u16string(10000, u'x') + u"</string>") != std::u16string::npos &&
              kinds[1].directAnswer.find(u"<number>1000</number>") != std::u16string::npos,
          "the large call's answer lacks the string or the last element");
    for (int i = 0; i < 2; ++i)
        check(timed[i].answer == wide(kinds[i].directAnswer), "the control's answer differs from the direct one");
    const std::u16string counted = bridge.handleFlashCall(u"<invoke name=\"callCount\" returntype=\"xml\"/>");
    const std::string total = std::to_string(scriptCalls);
    check(counted == u"<number>" + std::u16string(total.begin(), total.end()) + u"</number>",
          "the script was not called once per FlashCall");
    if (!right) return 1;

    // The control's hop alone: the movie once more, with a handler that answers each request
    // with the answer already made, without the bridge.
    frame.control.onFlashCall = [&](const std::wstring& request) {
        const Kind& kind = request == wide(kinds[0].request) ? kinds[0] : kinds[1];
        frame.control.SetReturnValue(wide(kind.directAnswer));
    };
    frame.loadMovie(movie);
    const std::vector<TimedCalls> hop = playCalls(log, 2);
    if (hop.size() != 4 || hop[2].answer != timed[0].answer || hop[3].answer != timed[1].answer) {
        std::fprintf(stderr, "the second run did not give the same answers\n");
        return 1;
    }

    std::printf("FlashCall round trips (movie -> handleFlashCall -> script function -> XML answer)\n");
    for (int i = 0; i < 2; ++i) {
        const double throughControl = timed[i].count * 1000.0 / timed[i].milliseconds;
        const double hopAlone = hop[i + 2].count * 1000.0 / hop[i + 2].milliseconds;
        std::printf("%s, answer %zu characters:\n"
                    "  through the stand-in         %8.0f/s (%ld calls in %.1f ms)\n"
                    "  handleFlashCall directly     %8.0f/s (the native bench's method)\n"
                    "  the control's hop alone      %8.0f/s (a made answer, no bridge)\n",
                    kinds[i].label, kinds[i].directAnswer.size(), throughControl, timed[i].count,
                    timed[i].milliseconds, kinds[i].directPerSecond, hopAlone);
    }
    frame.releaseControl();
    return 0;
}
