// The bridge over a real script context (built-in classes, the compiler, StringStream) and a
// recording host: fscommand dispatch, FlashCall requests, movie functions, nesting and the
// deferred destruction of the context.
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/testing/test_engine.h"
#include "hostlib/streams/stream_classes.h"
#include "shell/app/script_engine_setup.h"
#include "shell/bridge/bridge.h"
#include "shell/bridge/tests/codec_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace lumox::bridge {
namespace {

using testing::Narrow;
using testing::Wide;

// Stands in for the player: window commands are logged in events and movie requests in calls, both
// in order of arrival. Tests set modules, version, reply and onCall to steer what the bridge gets
// back.
class FakeHost : public BridgeHost {
public:
    const std::vector<std::uint8_t>* moduleResource(std::string_view name) override {
        // The pointer leads into the map. Map nodes stay put when other modules are added, so it
        // remains valid until its entry is erased.
        auto found = modules.find(std::string(name));
        return found == modules.end() ? nullptr : &found->second;
    }
    ScriptContext* createContext() override {
        // Counted before creation, so tests can tell a reused context from a new one.
        ++contextsCreated;
        return CreateContext();
    }
    TraceSink* traceSink() override { return &trace; }
    void quit() override { events.push_back("quit"); }
    void fullscreen(std::u16string_view argument) override { events.push_back("fullscreen " + Narrow(argument)); }
    void exec(std::u16string_view commandLine) override { events.push_back("exec " + Narrow(commandLine)); }
    bool flashAtLeast8() override { return version >= 8; }
    std::optional<std::u16string> callFunction(const std::u16string& request) override {
        calls.push_back(Narrow(request));
        // A set onCall takes precedence over reply. It runs while the script that called the movie
        // is still active, which lets a test call back into the bridge.
        if (onCall) return onCall(request);
        return reply;
    }

    // A module compiled from source, as lumox-pack stores it.
    void addModule(const std::string& name, const std::string& source) {
        auto output = compiler::Compile(source, name, 0);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // the module.
        ASSERT_TRUE(output.ok) << output.messages;
        modules[name] = output.module;
    }

    std::map<std::string, std::vector<std::uint8_t>> modules;
    lumox::testing::RecordingSink trace;
    std::vector<std::string> events;
    std::vector<std::string> calls;
    // The bridge sees this number through flashAtLeast8 alone, so 7 and 8 are the values on either
    // side of the limit.
    int version = 10;
    int contextsCreated = 0;
    std::optional<std::u16string> reply = u"<undefined/>";
    std::function<std::optional<std::u16string>(const std::u16string&)> onCall;
};

class BridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app::setUpScriptEngine();
        // The static initialiser runs once per process, so setting up the suite again does not
        // register the stream classes twice.
        static const bool streams = [] {
            RegisterStreamClasses(DefaultClassRegistry());
            return true;
        }();
        (void)streams;
    }

    // Requests and answers are converted here so that the tests can compare narrow literals.
    std::string Call(std::string_view request) { return Narrow(bridge.handleFlashCall(Wide(request))); }
    std::string Invoke(std::string_view name, std::string_view arguments) {
        return Call("<invoke name=\"" + std::string(name) + "\" returntype=\"xml\"><arguments>" +
                    std::string(arguments) + "</arguments></invoke>");
    }
    void Command(std::string_view command, std::string_view argument) {
        bridge.dispatchCommand(Wide(command), Wide(argument));
    }
    // The text of a global after running script text, as the script's String(x) gives it.
    std::string Eval(std::string_view expression) {
        // The result goes through a global because a command returns nothing. Lumox_Eval creates a
        // context when there is none, so a call to Eval can itself bring one into being.
        Command("Lumox_Eval", "__result = String(" + std::string(expression) + ");");
        if (bridge.context() == nullptr) return "no context";
        Engine& engine = *bridge.context()->engine;
        return StringToAnsi(engine.globals.cells[Intern(engine, "__result")]);
    }

    // Declared before the bridge that refers to it, so it is constructed first and destroyed last.
    FakeHost host;
    Bridge bridge{host};
};

// The command is what matches in any case; FakeHost looks up the module name exactly as given.
TEST_F(BridgeTest, RunsModulesByNameInAnyCaseAndCreatesTheContextOnlyForWork) {
    host.addModule("Login", "trace('login ran'); loginRan = 1;");
    Command("LUMOX_RUN", "Missing");
    // A module that cannot be found must not leave an empty context behind.
    EXPECT_EQ(bridge.context(), nullptr);
    // Without a context other commands are not calls.
    Command("ping", "");
    EXPECT_EQ(host.contextsCreated, 0);
    Command("LUMOX_RUN", "Login");
    ASSERT_NE(bridge.context(), nullptr);
    EXPECT_EQ(Eval("loginRan"), "1");
    // The depth must return to zero after a command, or a later quit would keep waiting for an
    // outer call.
    EXPECT_EQ(bridge.callDepth(), 0);
}

TEST_F(BridgeTest, CommandsWithoutAScriptGoToTheHostOrAreAccepted) {
    Command("quit", "x");
    Command("FullScreen", "true");
    Command("fullscreen", "other");
    Command("exec", "prog.exe a b");
    Command("Lumox_Trace", "text");
    Command("", "ignored");
    // The argument of quit is dropped, while the unknown fullscreen argument is passed on for the
    // host to judge. Lumox_Trace and the empty command leave no event.
    EXPECT_EQ(host.events, (std::vector<std::string>{"quit", "fullscreen true", "fullscreen other", "exec prog.exe a b"}));
    EXPECT_EQ(bridge.context(), nullptr);
}

TEST_F(BridgeTest, OtherCommandsCallTheGlobalFunctionWithTheArgumentText) {
    // The brackets make an empty argument visible: ping with no text records [] rather than
    // nothing.
    Command("Lumox_Eval", "var got = []; function ping(t) { got.push('[' + t + ']'); }");
    Command("ping", "");
    Command("PING", "x");  // names of functions keep their case
    Command("ping", "y");
    // Two entries for three commands, since PING finds no function of that name.
    EXPECT_EQ(Eval("got.join(',')"), "[],[y]");
}

TEST_F(BridgeTest, AsynchronousRunsQueueInOrder) {
    Command("Lumox_AsynRun", "A");
    Command("lumox_asynrun", "B");
    Command("Lumox_AsynRun", "C");
    // Queued names are held until someone takes them; the commands themselves run nothing, which
    // is why no modules need to exist here.
    std::vector<std::string> order;
    while (auto name = bridge.takeQueuedModule()) order.push_back(Narrow(*name));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(bridge.hasQueuedModules());
}

TEST_F(BridgeTest, ScriptErrorsGoToTheTrace) {
    Command("Lumox_Eval", "x = ;");
    ASSERT_FALSE(host.trace.texts.empty());
    // A script that does not compile is reported through the sink, and the command returns
    // normally.
    EXPECT_NE(host.trace.texts.back().find("error"), std::string::npos);
}

TEST_F(BridgeTest, WithoutAContextOrANameTheAnswerIsUndefined) {
    // Unlike the Lumox_Eval command, a FlashCall does not create a context, so even lumox_eval has
    // nothing to run in.
    EXPECT_EQ(Invoke("lumox_eval", "<string>x = 1</string>"), "<undefined/>");
    Command("Lumox_Eval", "function f() { return 4; }");
    EXPECT_EQ(Call("<invoke><arguments/></invoke>"), "<undefined/>");
    // The parser rejects this text, which leaves the request without a name, as in the case
    // before.
    EXPECT_EQ(Call("not xml"), "<undefined/>");
    EXPECT_EQ(Invoke("F", ""), "<undefined/>");  // global names keep their case
    EXPECT_EQ(Invoke("f", ""), "<number>4</number>");
}

// The steps build on each other: they share one reference table and one stream, so moving a step
// changes the numbers and lengths expected later.
TEST_F(BridgeTest, ObjectsCrossByReference) {
    Command("Lumox_Eval", "var plain = 5; var shared = new StringStream();");
    // The counter starts at 0 and is raised before use, so the first object gets 1.
    EXPECT_EQ(Invoke("lumox_new", "<string>StringStream</string>"), "<number>1</number>");
    EXPECT_EQ(Invoke("lumox_call", "<number>1</number><string>write</string><string>abc</string>"), "<undefined/>");
    EXPECT_EQ(Invoke("lumox_getprop", "<number>1</number><string>length</string>"), "<number>3</number>");
    // Moves the write position back to index 1, so the next write overwrites the stream from
    // there.
    EXPECT_EQ(Invoke("lumox_setprop", "<number>1</number><string>putPos</string><number>1</number>"), "<undefined/>");
    EXPECT_EQ(Invoke("lumox_getprop", "<number>1</number><string>putPos</string>"), "<number>1</number>");
    // The array is spread into the argument list, so write receives the text de, not an array.
    EXPECT_EQ(Invoke("lumox_call2", "<number>1</number><string>write</string>"
                                    "<array><property id=\"0\"><string>de</string></property></array>"),
              "<undefined/>");
    // Writing de at index 1 of abc replaces b and c, giving ade.
    EXPECT_EQ(Invoke("lumox_call", "<number>1</number><string>toString</string>"), "<string>ade</string>");
    // An array longer than any argument list is refused, not spread.
    EXPECT_EQ(Invoke("lumox_call2", "<number>1</number><string>write</string>"
                                    "<array><property id=\"5000000000\"><true/></property></array>"),
              "<undefined/>");
    // A global holding a native is a target by name; one holding a number is none.
    EXPECT_EQ(Invoke("lumox_call", "<string>shared</string><string>write</string><string>q</string>"), "<undefined/>");
    // The one character q written by name reached the same object that the script holds.
    EXPECT_EQ(Eval("shared.length"), "1");
    EXPECT_EQ(Invoke("lumox_call", "<string>plain</string><string>toString</string>"), "<undefined/>");
    EXPECT_EQ(Invoke("lumox_getprop", "<number>77</number><string>length</string>"), "<undefined/>");
    // An object with an Identifier stands for the object it names.
    Command("Lumox_Eval", "function lengthOf(s) { return s.length; }");
    // The function receives the stream behind number 1, whose text ade has length 3.
    EXPECT_EQ(Invoke("lengthOf", "<object><property id=\"Identifier\"><number>1</number></property></object>"),
              "<number>3</number>");
    // Deleting: true for any argument, the object is gone, the number stays dead.
    EXPECT_EQ(Invoke("lumox_delete", "<number>1</number>"), "<true/>");
    // Number 1 is already dead and 99 was never issued, yet both answer true. Leaving out the
    // argument is what gives undefined.
    EXPECT_EQ(Invoke("lumox_delete", "<number>1</number>"), "<true/>");
    EXPECT_EQ(Invoke("lumox_delete", "<number>99</number>"), "<true/>");
    EXPECT_EQ(Invoke("lumox_delete", ""), "<undefined/>");
    EXPECT_EQ(Invoke("lumox_call", "<number>1</number><string>toString</string>"), "<undefined/>");
    // The deleted number 1 is not issued again, and the object reached by its global name took no
    // number, so the next one is 2.
    EXPECT_EQ(Invoke("lumox_new", "<string>StringStream</string>"), "<number>2</number>");
    EXPECT_EQ(Invoke("lumox_new", "<string>NoSuchClass</string>"), "<undefined/>");
}

TEST_F(BridgeTest, DeletingAnObjectAScriptHoldsDestroysItOnce) {
    Command("Lumox_Eval", "var held = new StringStream(); function give() { return held; }");
    // Returning a native to the movie issues a number for it, just as lumox_new does.
    EXPECT_EQ(Invoke("give", ""), "<number>1</number>");
    EXPECT_EQ(Invoke("lumox_delete", "<number>1</number>"), "<true/>");
    // The script's handle no longer reaches the instance; collecting does not destroy it again.
    EXPECT_EQ(Eval("held.length"), "undefined");
    Command("Lumox_Eval", "held = null;");
    // With the global cleared, this collection can reclaim the handle of the instance that
    // lumox_delete already destroyed. The evaluation after it shows that the engine still works.
    Collect(*bridge.context()->engine);
    EXPECT_EQ(Eval("1"), "1");
}

TEST_F(BridgeTest, RunAndEvalThroughFlashCallAnswerTheLastResult) {
    host.addModule("Seven", "7;");
    // Gives the bridge a context first, since the FlashCalls below would not create one.
    Command("Lumox_Eval", "1;");
    EXPECT_EQ(Invoke("lumox_eval", "<string>6 * 7;</string>"), "<number>42</number>");
    EXPECT_EQ(Invoke("LUMOX_RUN", "<string>Seven</string>"), "<number>7</number>");
    // A host command has no script result of its own, so the answer is still the 7 left by the
    // module.
    EXPECT_EQ(Invoke("exec", "<string>prog</string>"), "<number>7</number>");
    EXPECT_EQ(host.events.back(), "exec prog");
}

TEST_F(BridgeTest, MovieFunctionsAsEventHandlers) {
    Command("Lumox_Eval", "var obj = new StringStream(); function fire() { return obj.onData(1, 'x'); }");
    host.reply = u"<string>from movie</string>";
    // The arguments are the target object, the event name and the movie function that will handle
    // it.
    EXPECT_EQ(Invoke("lumox_seh", "<string>obj</string><string>onData</string><string>gotData</string>"),
              "<undefined/>");
    // The script call travels out as a request, and the XML reply is decoded into the return value
    // of onData.
    EXPECT_EQ(Eval("fire()"), "from movie");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "<invoke name=\"gotData\" returntype=\"xml\"><arguments><number>1</number>"
                             "<string>x</string></arguments></invoke>");
    // The movie function is a global of its own, too.
    EXPECT_EQ(Eval("gotData([1, 'a<b'])"), "from movie");
    // The array argument is written as properties with its indexes as ids, and the less-than sign
    // is escaped so that the text stays well formed.
    EXPECT_EQ(host.calls[1], "<invoke name=\"gotData\" returntype=\"xml\"><arguments><array>"
                             "<property id=\"0\"><number>1</number></property><property id=\"1\"><string>a&lt;b"
                             "</string></property></array></arguments></invoke>");
    // Names that are no identifiers never reach script text.
    EXPECT_EQ(Invoke("lumox_seh", "<string>obj</string><string>onData</string><string>x');y('</string>"),
              "<undefined/>");
    EXPECT_EQ(Eval("typeof y"), "undefined");
    // Before version 8 a movie function gives undefined and the movie sees nothing.
    host.version = 7;
    EXPECT_EQ(Eval("fire()"), "undefined");
    // Still the two requests made above: the version is checked before the host is called.
    EXPECT_EQ(host.calls.size(), 2u);
    // A reply that does not parse is undefined.
    host.version = 8;
    host.reply = u"<string>broken";
    EXPECT_EQ(Eval("fire()"), "undefined");
    // An empty optional stands for a control that refuses the call, unlike the broken text before
    // it, which arrives but cannot be read.
    host.reply = std::nullopt;
    EXPECT_EQ(Eval("fire()"), "undefined");
}

// Control goes from outer to the movie function ask, from there back into twice, and then out
// again. The context must survive the quit made in the middle, because outer is still running in
// it.
TEST_F(BridgeTest, NestedCallsGetTheirResultsAndQuitWaitsForTheOuterCall) {
    Command("Lumox_Eval", "function twice(n) { return n * 2; } var marker = 'old';"
                          "function outer() { var r = ask(5); return 'got ' + r; }");
    // Makes ask callable as a script global that forwards to the host.
    bridge.registerMovieFunction(u"ask");
    ScriptContext* first = bridge.context();
    host.onCall = [&](const std::u16string&) -> std::optional<std::u16string> {
        // The movie answers by calling a script function, then asks the player to quit.
        const std::u16string inner = bridge.handleFlashCall(
            u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>21</number></arguments></invoke>");
        bridge.dispatchCommand(u"Lumox_Quit", u"");
        // The quit is only remembered at this depth; the same context is still in place.
        EXPECT_EQ(bridge.context(), first);
        // The answer of twice is the number 42 as XML, which serves unchanged as the movie's reply
        // to ask.
        return inner;
    };
    EXPECT_EQ(Invoke("outer", ""), "<string>got 42</string>");
    // The delayed destruction has happened by the time the outer call returns, and its answer was
    // still delivered.
    EXPECT_EQ(bridge.context(), nullptr);
    EXPECT_EQ(bridge.callDepth(), 0);
    // A fresh context knows nothing of the old one.
    EXPECT_EQ(Eval("typeof marker"), "undefined");
    // One context came from the first Lumox_Eval and the other from the Eval just above.
    EXPECT_EQ(host.contextsCreated, 2);
}

TEST_F(BridgeTest, QuitAtTheTopDestroysAtOnce) {
    Command("Lumox_Eval", "x = 1;");
    ASSERT_NE(bridge.context(), nullptr);
    Command("lumox_quit", "");
    // No call is running at depth zero, so there is nothing to wait for.
    EXPECT_EQ(bridge.context(), nullptr);
    Command("Lumox_Quit", "");  // nothing to destroy
}

TEST_F(BridgeTest, CallsFromOtherPrograms) {
    // Without a context there is no answer at all, which differs from the text undefined expected
    // below for a missing function.
    EXPECT_FALSE(bridge.callFromProgram("add", {"2", "3"}));
    Command("Lumox_Eval", "function add(a, b) { return parseInt(a) + parseInt(b); }");
    // Arguments from another program arrive as strings. Without parseInt the script would join
    // them to 23 instead of adding them to 5.
    EXPECT_EQ(bridge.callFromProgram("add", {"2", "3"}), "5");
    EXPECT_EQ(bridge.callFromProgram("missing", {}), "undefined");
}

} // namespace
} // namespace lumox::bridge
