// PConn inside one process: this thread's window of the main frame's class stands for the player's
// frame and answers WM_COPYDATA through `answer`, so that what the sender puts into the message
// and reads back from its channel can be seen. The players themselves talk in
// shell/app/tests/channel.
#include "hostlib/system/copy_data_block.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace lumox {
namespace {

using testing::HostClassTest;

// What the stand-in frame does with a WM_COPYDATA: the message result.
std::function<LRESULT(const COPYDATASTRUCT&)> answer;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && answer) return answer(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeFrame() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProcedure;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.lpszClassName = "LumoxMainFrame";
    RegisterClassA(&frameClass);  // once per process; later calls fail harmlessly
    return CreateWindowA("LumoxMainFrame", "frame", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A named mapping this test holds, of any size, and a view of it.
class Mapping {
public:
    Mapping(const std::string& name, DWORD size) {
        handle_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
        view_ = handle_ ? static_cast<char*>(MapViewOfFile(handle_, FILE_MAP_ALL_ACCESS, 0, 0, size)) : nullptr;
    }
    ~Mapping() {
        if (view_) UnmapViewOfFile(view_);
        if (handle_) CloseHandle(handle_);
    }
    char* view() const { return view_; }
    HWND listener() const {
        std::uint32_t window = 0;
        std::memcpy(&window, view_, 4);
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    }
    void setListener(HWND window) {
        const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
        std::memcpy(view_, &value, 4);
    }

private:
    HANDLE handle_ = nullptr;
    char* view_ = nullptr;
};

bool MappingExists(const std::string& name) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    if (mapping) CloseHandle(mapping);
    return mapping != nullptr;
}

class PConnTest : public HostClassTest {
protected:
    void TearDown() override {
        answer = nullptr;
        if (frame) DestroyWindow(frame);
        HostClassTest::TearDown();
    }
    std::string Unique(const char* stem) { return std::string("LumoxPConnTest-") + stem + "-" + std::to_string(std::random_device{}()); }
    // Script text with NAME replaced by the channel's name, quoted.
    testing::ScriptOutcome Run(std::string text, const std::string& name) {
        for (std::size_t at; (at = text.find("NAME")) != std::string::npos;) text.replace(at, 4, "\"" + name + "\"");
        return RunScript(text);
    }

    HWND frame = nullptr;
};

TEST_F(PConnTest, ObjectsAndTheValueWithoutInstance) {
    EXPECT_EQ(RunScript("\"\" + PConn + \"|\" + new PConn() + \"|\" + PConn();").last,
              "[PConn Object]|[PConn Object]|[PConn Object]");
    // The value PConn() gives answers only toString.
    const char* calls[] = {".listen(\"x\")", ".send(\"x\", \"f\")"};
    for (const char* call : calls) {
        EXPECT_EQ(RunScript(std::string("typeof PConn()") + call + " + typeof PConn" + call + ";").last, "undefinedundefined")
            << call;
    }
    EXPECT_EQ(RunScript("typeof new PConn().listen(\"x\");").last, "boolean");
}

TEST_F(PConnTest, WithoutAMainFrameNobodyCanListen) {
    const std::string name = Unique("noframe");
    EXPECT_EQ(Run("new PConn().listen(NAME);", name).last, "false");
    EXPECT_FALSE(MappingExists(name));
}

TEST_F(PConnTest, ListeningPutsTheFrameIntoTheChannelAndMovingOnClosesTheOldOne) {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const std::string first = Unique("first"), second = Unique("second");
    Global("first") = Str(first);
    Global("second") = Str(second);
    EXPECT_EQ(RunScript("var p = new PConn(); p.listen(first);").last, "true");
    {
        Mapping channel(first, system::kChannelSize);
        ASSERT_NE(channel.view(), nullptr);
        EXPECT_EQ(channel.listener(), frame);
        // Another listener under the same name writes its frame again.
        channel.setListener(nullptr);
        EXPECT_EQ(RunScript("var q = new PConn(); q.listen(first);").last, "true");
        EXPECT_EQ(channel.listener(), frame);
    }
    // Listening again closes the mapping held before, even without a name; the name is converted
    // to a string.
    EXPECT_EQ(RunScript("q.listen();").last, "false");
    const auto converted = RunScript("var o = new Object(); o.toString = function() { return second; }; p.listen(o);");
    EXPECT_EQ(converted.last, "true") << converted.error << converted.trace;
    EXPECT_TRUE(MappingExists(second));
    EXPECT_FALSE(MappingExists(first)) << "the first mapping is still open";
    EXPECT_EQ(RunScript("p.listen(undefined);").last, "true");  // the channel "undefined"
    EXPECT_FALSE(MappingExists(second));
    EXPECT_EQ(RunScript("p.listen();").last, "false");
}

TEST_F(PConnTest, AMappingSmallerThanTheChannelIsNeitherListenedOnNorSentTo) {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const std::string name = Unique("small");
    Mapping small(name, 16);
    ASSERT_NE(small.view(), nullptr);
    small.setListener(frame);
    bool called = false;
    answer = [&](const COPYDATASTRUCT&) {
        called = true;
        return LRESULT(1);
    };
    EXPECT_EQ(Run("new PConn().listen(NAME);", name).last, "false");
    EXPECT_EQ(Run("typeof new PConn().send(NAME, \"f\", \"a\");", name).last, "undefined");
    EXPECT_FALSE(called);
}

TEST_F(PConnTest, SendsOnlyToALiveWindowInTheChannel) {
    const std::string name = Unique("nobody");
    EXPECT_EQ(Run("typeof new PConn().send(NAME, \"f\");", name).last, "undefined");  // no channel
    Mapping channel(name, system::kChannelSize);
    ASSERT_NE(channel.view(), nullptr);
    EXPECT_EQ(Run("typeof new PConn().send(NAME, \"f\");", name).last, "undefined");  // no window in it
    HWND gone = MakeFrame();
    DestroyWindow(gone);
    channel.setListener(gone);
    EXPECT_EQ(Run("typeof new PConn().send(NAME, \"f\");", name).last, "undefined");
}

TEST_F(PConnTest, TheMessageCarriesTheCallAndTheAnswerIsReadWithinItsBounds) {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const std::string name = Unique("send");
    Global("name") = Str(name);
    EXPECT_EQ(RunScript("var p = new PConn(); p.listen(name);").last, "true");
    Mapping channel(name, system::kChannelSize);
    ASSERT_NE(channel.view(), nullptr);

    struct Case {
        const char* call;     // p.send(...) arguments after the name
        std::string block;    // the message's data after the name and its NUL
        std::string written;  // what the receiver writes at offset 4 (with a NUL after it)
        LRESULT length;       // and answers
        const char* result;   // typeof p.send(...) + ":" + its text
    } cases[] = {
        {"\"f\", \"a,b,,c,\"", std::string("f\0a\0b\0c\0\0", 9), "ok", 2, "string:ok"},
        {"\"f\"", std::string("f\0\0", 3), "x", 1, "string:x"},
        {"\"f\", \",,\"", std::string("f\0\0", 3), "x", 1, "string:x"},
        {"\"f\", \"1\"", std::string("f\0" "1\0\0", 5), "", 0, "undefined:undefined"},      // no answer
        {"\"f\", \"1\"", std::string("f\0" "1\0\0", 5), "stale", 0, "undefined:undefined"}, // 0: not an answer
        {"\"f\", \"1\"", std::string("f\0" "1\0\0", 5), "", 65532, "undefined:undefined"},  // too long: empty
        {"\"f\", \"1\"", std::string("f\0" "1\0\0", 5), "abcdef", 3, "string:abc"},
        {"\"f\", \"1\"", std::string("f\0" "1\0\0", 5), "ab", 100, "string:ab"},
    };
    for (const Case& c : cases) {
        std::string data;
        bool plain = false;
        answer = [&](const COPYDATASTRUCT& message) {
            data.assign(static_cast<const char*>(message.lpData), message.cbData);
            plain = message.dwData == 0;
            std::memcpy(channel.view() + 4, c.written.c_str(), c.written.size() + 1);
            return c.length;
        };
        const std::string text = std::string("var r = p.send(name, ") + c.call + "); typeof r + \":\" + r;";
        EXPECT_EQ(RunScript(text).last, c.result) << c.call << " " << c.written;
        EXPECT_EQ(data, name + std::string(1, '\0') + c.block) << c.call;
        EXPECT_TRUE(plain);
    }

    // 65531 characters arrive whole, read from a channel that holds nothing else.
    answer = [&](const COPYDATASTRUCT&) {
        std::memset(channel.view() + 4, 'y', system::kChannelTextMax);
        channel.view()[system::kChannelSize - 1] = '\0';
        return LRESULT(1 << 20);
    };
    EXPECT_EQ(RunScript("p.send(name, \"f\").length;").last, "65531");

    // Arguments that are not a text, and calls the message cannot say, are not sent.
    bool called = false;
    answer = [&](const COPYDATASTRUCT&) {
        called = true;
        return LRESULT(0);
    };
    for (const char* call : {"5", "\"f\", 5", "\"\"", "\"f\\u0000g\"", "\"f\", \"a\\u0000b\""}) {
        EXPECT_EQ(RunScript(std::string("typeof p.send(name, ") + call + ");").last, "undefined") << call;
    }
    EXPECT_EQ(RunScript("typeof p.send(5, \"f\");").last, "undefined");
    EXPECT_FALSE(called);
}

} // namespace
} // namespace lumox
