// The movie-script bridge end to end: each test builds a package with lumox-pack.exe (modules
// from script source, a test movie whose scenario plays the movie's part, optionally a package
// key), plays it under Wine and reads the stand-in's log and the trace file (LUMOX_TRACE). This program is also the
// "other program" that calls scripts through WM_COPYDATA and the taskbar that closes the player.
#include "shell/app/tests/packaged_app.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace lumox::app {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using test::fromBuildTree;
using test::splitLines;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
const std::string kStandin = fromBuildTree(LUMOX_STANDIN_OCX);
const std::string kMarker = fromBuildTree(LUMOX_MARKER_EXE);

std::string movieFile(const std::string& name) {
    return fromBuildTree(LUMOX_MOVIE_FOLDER) + "bridge_e2e_movie_" + name + ".swf";
}

// A log field as it was before the log escaped it.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const char next = field[++i];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return text;
}

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A package in a scratch folder: its modules (script source), its movie, built and played.
class BridgePackage : public ::testing::Test {
protected:
    BridgePackage() : scratch_("bridge-e2e"), key_("LumoxBridgeTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        for (const char* folder : {"files", "files\\Movies", "tmp", "markers"}) CreateDirectoryA((dir_ + folder).c_str(), nullptr);
    }
    ~BridgePackage() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    // Builds app.exe from the modules and the movie.
    std::string pack(const std::string& movie) {
        return test::buildPackage(kPack, kPlayer, dir_,
                                  {key_ + "/Profile", "Bridge", movieFile(movie), modules, packageKey});
    }

    // Plays the package; `watch` runs every few milliseconds while it runs.
    test::WatchedRun play(const std::string& exe, const std::function<void(DWORD)>& watch = nullptr,
                          std::vector<std::pair<const char*, std::string>> extra = {}) {
        DeleteFileA(logFile().c_str());
        extra.push_back({"LUMOX_MARKER_FOLDER", dir_ + "markers"});
        return test::playPackage(exe, {dir_ + "tmp", dir_ + "trace.txt", logFile()}, watch, extra);
    }

    std::string logFile() const { return dir_ + "standin.log"; }
    std::vector<std::string> log() const { return splitLines(readWholeFile(logFile())); }
    std::vector<std::string> trace() const { return splitLines(readWholeFile(dir_ + "trace.txt")); }

    // The texts of the log's lines of one kind, in order (the fields after the first, unescaped).
    std::vector<std::string> logged(const std::string& kind) const {
        std::vector<std::string> texts;
        for (const std::string& line : log()) {
            if (line.compare(0, kind.size() + 1, kind + "\t") == 0) texts.push_back(unescaped(line.substr(kind.size() + 1)));
            else if (line == kind) texts.push_back("");
        }
        return texts;
    }

    // The position of the first log line that starts with `prefix`, or -1.
    long logPosition(const std::string& prefix) const {
        const auto lines = log();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].compare(0, prefix.size(), prefix) == 0) return static_cast<long>(i);
        }
        return -1;
    }

    std::map<std::string, std::string> modules;
    std::string packageKey;  // none when empty
    package::ScratchFolder scratch_;
    std::string key_, dir_;
};

TEST_F(BridgePackage, ModulesRunAtOnceOrQueuedUntilTheFrameHasRunItsSteps) {
    modules["Login"] = "function ping(text) { trace(\"ping [\" + text + \"]\"); }\ntrace(\"Login ran\");\n";
    for (const char* name : {"A", "B", "C"})
        modules[name] = std::string("note(\"") + name + "\");\ntrace(\"" + name + " ran\");\n";
    modules["C"] += "finished();\n";
    const test::WatchedRun run = play(pack("modules"));
    EXPECT_EQ(run.exitCode, 0u);
    // ping before the context exists does nothing; after Login it runs the script's ping("").
    EXPECT_EQ(trace(), (std::vector<std::string>{"Login ran", "ping []", "A ran", "B ran", "C ran"}));
    const long last = logPosition("Log\tthe frame's last step");
    ASSERT_GE(last, 0) << readWholeFile(logFile());
    long previous = last;
    for (const char* name : {"A", "B", "C"}) {
        const long at = logPosition(std::string("CallFunction\t<invoke name=\"note\" returntype=\"xml\"><arguments><string>") +
                                    name + "</string></arguments></invoke>");
        EXPECT_GT(at, previous) << name << "\n" << readWholeFile(logFile());
        previous = at;
    }
}

TEST_F(BridgePackage, AGetFlashPlayerModuleNamesTheControlFileAndAMissingOneFallsBack) {
    CreateDirectoryA((dir_ + "controls").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(kStandin.c_str(), (dir_ + "controls\\copy.ocx").c_str(), FALSE));
    struct Case {
        const char* named;
        std::string created;
    } cases[] = {
        {"/controls/copy.ocx", dir_ + "controls\\copy.ocx"},
        {"controls/missing.ocx", kStandin},  // the registered control
    };
    for (const Case& c : cases) {
        modules["_GetFlashPlayer"] = std::string("\"") + c.named + "\";\n";
        const test::WatchedRun run = play(pack("flash_player"));
        EXPECT_EQ(run.exitCode, 0u) << c.named;
        const std::vector<std::string> created = logged("Create");
        ASSERT_EQ(created.size(), 1u) << readWholeFile(logFile());
        EXPECT_TRUE(sameText(created[0], c.created)) << c.named << ": " << created[0];
    }
}

// The marker file the exec test program wrote for a run named `name`, waiting for it a while.
std::optional<std::string> markerOf(const std::string& folder, const std::string& name, DWORD ms = 10000) {
    const std::string file = folder + name + ".txt";
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) return readWholeFile(file);
        Sleep(50);
    }
    return std::nullopt;
}

TEST_F(BridgePackage, ExecStartsAFoundProgramInItsFolderWithItsParametersAndNothingElse) {
    CreateDirectoryA((dir_ + "fscommand").c_str(), nullptr);
    CreateDirectoryA((dir_ + "files\\fscommand").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), (dir_ + "fscommand\\marker.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), (dir_ + "files\\fscommand\\marker.exe").c_str(), FALSE));
    const test::WatchedRun run = play(pack("exec"));
    EXPECT_EQ(run.exitCode, 0u);

    // "marker.exe beside second": found in the executable's "fscommand" folder.
    EXPECT_EQ(markerOf(dir_ + "markers\\", "beside"), "beside\nsecond\ncwd=" + dir_ + "fscommand\n");
    // "\"fscommand/marker.exe\" packed \"two words\"": the additional file comes first; it runs in
    // the folder it was extracted to, inside the run's temporary folder.
    const auto packed = markerOf(dir_ + "markers\\", "packed");
    ASSERT_TRUE(packed);
    const std::vector<std::string> lines = splitLines(*packed);
    ASSERT_EQ(lines.size(), 3u) << *packed;
    EXPECT_EQ(lines[0], "packed");
    EXPECT_EQ(lines[1], "two words");
    const std::string cwd = lines[2];
    EXPECT_TRUE(sameText(cwd.substr(0, 4 + dir_.size() + 4), "cwd=" + dir_ + "tmp\\")) << cwd;
    const std::string extracted = "\\_extra\\fscommand";
    EXPECT_TRUE(cwd.size() > extracted.size() && sameText(cwd.substr(cwd.size() - extracted.size()), extracted)) << cwd;

    // A name found nowhere: nothing ran, and the trace says so.
    EXPECT_FALSE(markerOf(dir_ + "markers\\", "missing", 500));
    const std::vector<std::string> traced = trace();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("Warning: exec:"), std::string::npos) << traced[0];
    EXPECT_NE(traced[0].find("\"nowhere-to-be-found.exe\""), std::string::npos) << traced[0];
}

// This program as the other program: it makes the named 64 KiB channel and sends the player
// blocks of texts with WM_COPYDATA.
class Channel {
public:
    Channel() : name_("LumoxBridgeE2E-" + package::Win32HostSystem().newGuid()) {
        mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, name_.c_str());
        view_ = mapping_ ? static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 65536)) : nullptr;
    }
    ~Channel() {
        if (view_) UnmapViewOfFile(view_);
        if (mapping_) CloseHandle(mapping_);
    }
    bool ok() const { return view_ != nullptr; }
    const std::string& name() const { return name_; }

    // The answer, with the channel's text at offset 4 set to "untouched" before.
    LRESULT send(HWND frame, const std::string& block, bool noData = false) {
        std::strcpy(view_ + 4, "untouched");
        COPYDATASTRUCT data{0, noData ? 0 : static_cast<DWORD>(block.size()), noData ? nullptr : const_cast<char*>(block.data())};
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 20000, &answer)) {
            ADD_FAILURE() << "WM_COPYDATA was not answered";
        }
        return static_cast<LRESULT>(answer);
    }
    std::string text() const { return std::string(view_ + 4, strnlen(view_ + 4, 65532)); }

private:
    std::string name_;
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
};

TEST_F(BridgePackage, OtherProgramsCallScriptFunctionsThroughWmCopyData) {
    Channel channel;
    ASSERT_TRUE(channel.ok());
    const std::string& name = channel.name();
    auto block = [&](std::initializer_list<std::string> texts, bool closed = true) {
        std::string data = name + std::string(1, '\0');
        for (const std::string& t : texts) data += t + std::string(1, '\0');
        return closed ? data + std::string(1, '\0') : data;
    };
    auto playAndSend = [&](const std::function<void(HWND)>& calls) {
        bool done = false;
        const test::WatchedRun run = play(pack("plain"), [&](DWORD process) {
            HWND frame = done ? nullptr : test::windowOf(process, "LumoxMainFrame", true);
            if (!frame) return;
            done = true;
            calls(frame);
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
        EXPECT_TRUE(done) << "the frame never showed";
        EXPECT_EQ(run.exitCode, 0u);
    };

    // No start-up module: no context, so nothing is called.
    playAndSend([&](HWND frame) {
        EXPECT_EQ(channel.send(frame, block({"add", "2", "3"})), 0);
        EXPECT_EQ(channel.text(), "untouched");
    });

    modules["Initialize"] = "function add(a, b) { return parseInt(a) + parseInt(b); }\n"
                            "function sized(n) { var s = \"\"; n = parseInt(n); while (s.length < n) s += \"y\"; return s; }\n"
                            "true;\n";
    playAndSend([&](HWND frame) {
        struct Case {
            std::string block;
            LRESULT answer;
            std::string text;
            bool noData = false;
        } cases[] = {
            {block({"add", "2", "3"}), 1, "5"},
            {block({"sized", "65531"}), 65531, std::string(65531, 'y')},
            {block({"sized", "65532"}), 0, ""},  // with its NUL it would not fit after offset 4
            {block({"add", "2", "3"}, false), -1, "untouched"},               // no closing empty text
            {block({"add", "2"}, false).substr(0, name.size() + 6), -1, "untouched"},  // "2" not terminated
            {std::string(1, '\0'), -1, "untouched"},                                  // no name
            {"", -1, "untouched", true},                                              // no data
        };
        for (const Case& c : cases) {
            EXPECT_EQ(channel.send(frame, c.block, c.noData), c.answer) << c.block.substr(name.size());
            const std::string text = channel.text();
            EXPECT_TRUE(text == c.text) << c.block.substr(name.size()) << ": " << text.substr(0, 40);
        }
    });
}

TEST_F(BridgePackage, FlashCallsAnswerWithEncodedResults) {
    modules["Initialize"] = "var plainNumber = 5;\n"
                            "function lessThan() { return \"a<b\"; }\n"
                            "function emptyText() { return \"\"; }\n"
                            "function lengthOf(s) { return s.length; }\n"
                            "function same(v) { return v; }\n"
                            "function big() { return 4294967297; }\n"
                            "function pi() { return 3.14159265; }\n"
                            "function sparse(a) { return a.length + \":\" + a[5] + \":\" + a[4]; }\n"
                            "true;\n";
    const test::WatchedRun run = play(pack("flash_calls"));
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::string> kept = logged("Kept");
    ASSERT_EQ(kept.size(), 1u) << readWholeFile(logFile());
    const std::string stream = kept[0].substr(kept[0].find('\t') + 1);
    EXPECT_EQ(stream.compare(0, 8, "<number>"), 0) << stream;  // the new object's reference number
    std::vector<std::string> returned = logged("Return");
    // The second call writes "hello" into the stream; what write itself returns is not at stake.
    if (returned.size() > 1) returned.erase(returned.begin() + 1);
    const std::vector<std::string> expected{
        stream,
        "<string>hello</string>",                // lumox_call on the number: the method's result
        "<undefined/>",                          // a global that holds a number is no target
        "<true/>",                               // lumox_delete of a number never issued
        "<true/>", "<true/>",                    // of the object, twice
        "<undefined/>",                          // the number is no longer a reference
        "<string>a&lt;b</string>",
        "<string>null</string>",                 // the empty string
        "<number>0</number>",                    // the movie's "null" is the empty string
        "<number>4</number>",                    // "&amp;lt;" arrives as "&lt;", decoded once
        "<string>&amp;lt;</string>",
        "<number>1</number>",                    // 2^32 + 1: the low 32 bits
        "<number>3.14159</number>",
        "<string>6:x:undefined</string>",        // only element 5 set, length 6
    };
    EXPECT_EQ(returned, expected) << readWholeFile(logFile());
    EXPECT_TRUE(trace().empty()) << readWholeFile(dir_ + "trace.txt");
}

TEST_F(BridgePackage, MovieFunctionsAsEventHandlersAndNestedCallsWithAQuitFromInside) {
    modules["Initialize"] = "var stream = new StringStream();\n"
                            "function fire() { return stream.onData(1, \"x\"); }\n"
                            "function nested() { var r = outer(); trace(\"outer gave \" + r); return r; }\n"
                            "function inner(v) { quitter(); trace(\"inner got \" + v); return v + 1; }\n"
                            "true;\n";
    const std::string exe = pack("handlers");
    const std::string gotData =
        "<invoke name=\"gotData\" returntype=\"xml\"><arguments><number>1</number><string>x</string></arguments></invoke>";
    struct Case {
        const char* version;
        std::vector<std::string> callFunctions, returns, traced;
    } cases[] = {
        {"10",
         {gotData, "<invoke name=\"outer\" returntype=\"xml\"><arguments></arguments></invoke>",
          "<invoke name=\"quitter\" returntype=\"xml\"><arguments></arguments></invoke>"},
         // lumox_seh, fire, lumox_seh twice, inner (inside nested), nested
         {"<undefined/>", "<string>reply</string>", "<undefined/>", "<undefined/>", "<number>42</number>", "<number>42</number>"},
         // the Lumox_Quit from the innermost call ends the context only after the outer call:
         // every level got its result, and the next command finds a fresh context
         {"inner got 41", "outer gave 42", "Warning: using undefined variable \"stream\"", "after the quit: undefined"}},
        {"7",  // before version 8 movie functions give undefined and call nothing
         {},
         {"<undefined/>", "<undefined/>", "<undefined/>", "<undefined/>", "<undefined/>"},
         {"outer gave undefined", "after the quit: object"}},
    };
    for (const Case& c : cases) {
        const test::WatchedRun run = play(exe, nullptr, {{"LUMOX_STANDIN_VERSION", c.version}});
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(logged("CallFunction"), c.callFunctions) << c.version;
        EXPECT_EQ(logged("Return"), c.returns) << c.version << "\n" << readWholeFile(logFile());
        EXPECT_EQ(trace(), c.traced) << c.version;
    }
}

TEST_F(BridgePackage, ACloseDuringAMovieMessageBoxEndsTheBoxThenTheScriptThenThePlayer) {
    modules["Initialize"] = "var stream = new StringStream();\n"
                            "function withBox() { var r = box(); trace(\"after the box: \" + r); return r; }\n"
                            "true;\n";
    bool posted = false;
    const test::WatchedRun run = play(pack("close"), [&](DWORD process) {
        if (posted || !test::windowOf(process, "#32770", true)) return;
        posted = true;
        // As the taskbar's Close does.
        PostMessageA(test::windowOf(process, "LumoxMainFrame", false), WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(posted) << "no message box showed";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(logged("ModalClosed"), std::vector<std::string>{"Close me"});
    EXPECT_EQ(trace(), std::vector<std::string>{"after the box: undefined"});
    const long boxClosed = logPosition("ModalClosed");
    EXPECT_GT(logPosition("Close"), boxClosed) << readWholeFile(logFile());
}

TEST_F(BridgePackage, DataFileKeepsValuesUnderThePackageKeyFromOneRunToTheNext) {
    const std::string saved = dir_ + "saved.dat";
    std::string scriptPath;
    for (char c : saved) scriptPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // The first run saves (nothing to read yet), the next reads; false ends each run silently.
    modules["Initialize"] = "var path = \"" + scriptPath + "\";\n"
                            "if (DataFile.loadAndDec(path)) trace(\"read \" + count + \" \" + words[1] + \" \" + note.text);\n"
                            "else { count = 3; words = [\"one\", \"two\"]; note = {text: \"a & b\"};\n"
                            "  DataFile.saveAndEnc(path, \"count\", \"words\", \"note\"); trace(\"saved\"); }\n"
                            "false;\n";
    packageKey = "the key of this package";
    const std::string exe = pack("plain");
    play(exe);
    EXPECT_EQ(trace(), std::vector<std::string>{"saved"});
    const std::string bytes = readWholeFile(saved);
    ASSERT_FALSE(bytes.empty());
    for (const char* plain : {"[count]", "type", "value", "one", "a%20&%20b"})
        EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
    play(exe);
    EXPECT_EQ(trace(), std::vector<std::string>{"read 3 two a & b"});

    // Another package's key does not open the file.
    packageKey = "the key of another package";
    play(pack("plain"));
    EXPECT_EQ(trace(), std::vector<std::string>{"saved"});
}

TEST_F(BridgePackage, AStartupModuleEndingWithFalseEndsTheRunSilently) {
    modules["Initialize"] = "trace(\"Initialize ran\");\nfalse;\n";
    const std::string exe = pack("plain");
    for (const char* failure : {"", "create"}) {
        const test::WatchedRun run = play(exe, nullptr, {{"LUMOX_STANDIN_FAIL", failure}});
        EXPECT_NE(run.exitCode, DWORD(STILL_ACTIVE));
        EXPECT_FALSE(run.sawMessageBox) << failure;
        EXPECT_FALSE(run.sawVisibleWindow) << failure;
        EXPECT_TRUE(logged("Paint").empty()) << failure;
        EXPECT_EQ(trace(), std::vector<std::string>{"Initialize ran"}) << failure;
    }
}

TEST_F(BridgePackage, FullscreenTrueCoversTheScreenOtherKeepsItFalseFramesItAgain) {
    struct Seen {
        RECT rect{};
        LONG style = 0;
    };
    std::map<std::string, Seen> seen;
    const test::WatchedRun run = play(pack("fullscreen"), [&](DWORD process) {
        const std::vector<std::string> snaps = logged("Snap");
        if (snaps.empty() || seen.count(snaps.back())) return;
        HWND frame = test::windowOf(process, "LumoxMainFrame", false);
        Seen now;
        GetWindowRect(frame, &now.rect);
        now.style = GetWindowLongA(frame, GWL_STYLE);
        seen[snaps.back()] = now;
        writeWholeFile(logFile() + "." + snaps.back() + ".done", "");
    });
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(seen.size(), 3u);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const char* name : {"full", "other"}) {
        const Seen& s = seen[name];
        EXPECT_TRUE(EqualRect(&s.rect, &screen)) << name << ": " << s.rect.left << "," << s.rect.top << " " << s.rect.right
                                                 << "x" << s.rect.bottom;
        EXPECT_FALSE(s.style & (WS_CAPTION | WS_THICKFRAME)) << name << std::hex << s.style;
    }
    const Seen& framed = seen["framed"];
    EXPECT_TRUE(framed.style & WS_THICKFRAME) << std::hex << framed.style;
    EXPECT_TRUE(framed.style & WS_CAPTION) << std::hex << framed.style;
    EXPECT_FALSE(EqualRect(&framed.rect, &screen));
}

// A Socket in the player: the start-up module listens on 127.0.0.1 and traces its port, this
// program connects and sends, the script's onReceive collects the bytes and saves them once the
// connection closes. Only inside the session's private network namespace.
TEST_F(BridgePackage, ASocketScriptReceivesBytesWhileThePlayerRuns) {
    if (std::getenv("LUMOX_NET_NAMESPACE") == nullptr || std::string(std::getenv("LUMOX_NET_NAMESPACE")) != "1")
        GTEST_SKIP() << "not inside the private network namespace of a Wine session";
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    const std::string saved = dir_ + "received.bin";
    std::string scriptPath;
    for (char c : saved) scriptPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
    modules["Initialize"] = "var path = \"" + scriptPath + "\";\n"
                            "got = new StringStream();\n"
                            "listener = new Socket(); listener.create(0, $SOCK_STREAM, 63, \"127.0.0.1\"); listener.listen();\n"
                            "listener.onAccept = function(e) {\n"
                            "  server = this.accept();\n"
                            "  server.onReceive = function(e) { this.receive(got, 4096); };\n"
                            "  server.onClose = function(e) { while (this.receive(got, 4096) > 0) {} got.saveToFile(path); };\n"
                            "};\n"
                            "trace(\"port \" + listener.getSockName().port);\n"
                            "true;\n";
    std::string sent;
    for (int i = 0; i < 20000; ++i) sent += static_cast<char>('a' + i % 26);
    bool delivered = false, closed = false;
    const test::WatchedRun run = play(pack("plain"), [&](DWORD process) {
        if (closed) return;
        if (!delivered) {
            const auto lines = trace();
            if (lines.empty() || lines[0].rfind("port ", 0) != 0) return;
            SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<u_short>(std::stoi(lines[0].substr(5))));
            EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            EXPECT_EQ(send(s, sent.data(), static_cast<int>(sent.size()), 0), static_cast<int>(sent.size()));
            closesocket(s);
            delivered = true;
            return;
        }
        if (readWholeFile(saved).size() < sent.size()) return;
        closed = true;
        PostMessageA(test::windowOf(process, "LumoxMainFrame", false), WM_CLOSE, 0, 0);
    });
    WSACleanup();
    EXPECT_TRUE(delivered) << "the port never showed in the trace";
    EXPECT_TRUE(closed) << "the bytes were never saved";
    EXPECT_TRUE(readWholeFile(saved) == sent);
    EXPECT_EQ(run.exitCode, 0u);
}

} // namespace
} // namespace lumox::app
