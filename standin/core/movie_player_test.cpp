/*
 * Drives MoviePlayer with made-up tick times and checks the exact order of the events it raises.
 * Recorder stands where the control would be: it turns each FSCommand, FlashCall and log entry
 * into one line of text, and take() hands over the lines and empties the list, so a comparison
 * covers only what happened since the last one. The StandinPlayer fixture loads the timeline movie
 * but does not tick, so a test enters the first frame with its own first tick. The other tests
 * load a movie of their own and queue the container's answers beforehand.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

#include "standin/core/movie_player.h"

namespace lumox::standin {
namespace {

// EXPECT is used because ASSERT returns without a value, which a function returning a Movie cannot
// do. On a failed read the test is marked failed with the path and the reader's error, and goes on
// with an empty Movie instead of dereferencing an empty optional.
swf::Movie MovieFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators take every byte, where formatted reading would skip whitespace.
    // A file that cannot be opened gives an empty vector, so the failure shows up in ReadMovie's
    // result.
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    swf::MovieResult read = swf::ReadMovie(file);
    EXPECT_TRUE(read.movie) << path << ": " << read.error;
    return read.movie ? std::move(*read.movie) : swf::Movie{};
}

swf::Movie TimelineMovie() { return MovieFile(TIMELINE_MOVIE); }

// Records every event as one text, fields joined by '|'.
struct Recorder : MovieEvents {
    std::vector<std::string> events;
    // The answer once nextAnswers has run out.
    std::string flashCallAnswer = "<string>answer</string>";
    std::deque<std::string> nextAnswers; // answered first, one a call
    // Called from inside the player's own call, so a handler set here can re-enter the player
    // while it is still running a frame.
    std::function<void(const std::string&)> onFsCommand;

    void fsCommand(const std::string& command, const std::string& argument) override {
        // Recorded before the handler runs, so that events the handler causes come after the
        // command that led to them.
        events.push_back("FSCommand|" + command + "|" + argument);
        if (onFsCommand)
            onFsCommand(command);
    }
    std::string flashCall(const std::string& request) override {
        events.push_back("FlashCall|" + request);
        if (nextAnswers.empty())
            return flashCallAnswer;
        std::string answer = std::move(nextAnswers.front());
        nextAnswers.pop_front();
        return answer;
    }
    void log(const std::vector<std::string>& fields) override {
        std::string line;
        // An empty last field still leaves its separator: {"Kept", "ref", ""} becomes "Kept|ref|",
        // which the kept answers test relies on.
        for (const std::string& f : fields)
            line += (line.empty() ? "" : "|") + f;
        events.push_back(line);
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

class StandinPlayer : public ::testing::Test {
protected:
    Recorder events;
    // Must stay below events: the player holds a reference to the recorder, which has to be built
    // before it and destroyed after it.
    MoviePlayer player{events};
    void SetUp() override { player.load(TimelineMovie()); }
};

// Follows the timeline movie through all three frames. The ticks are 100 ms apart, like the
// movie's frame interval, and the wait on the first frame is ended by setting its variable, not by
// time.
TEST_F(StandinPlayer, FirstTickEntersFrameOneRunsActionsThenScenarioUntilTheWait) {
    EXPECT_EQ(player.totalFrames(), 3);
    EXPECT_EQ(player.frameIntervalMs(), 100u);
    EXPECT_TRUE(events.take().empty()); // nothing before the first tick
    player.tick(1000);
    EXPECT_EQ(events.take(), (std::vector<std::string>{
                                 "FSCommand|hello|Grüße ✓",
                                 "Log|first step",
                                 "FlashCall|<invoke name=\"outer\"/>",
                             }));
    EXPECT_EQ(player.variable("greeting"), "hi there");
    EXPECT_EQ(player.variable("_root.greeting"), "hi there");
    EXPECT_TRUE(player.waiting());

    player.tick(1100); // held by the wait
    EXPECT_EQ(player.currentFrame(), 0);
    // Setting the variable is not enough: the wait asks for the text "yes", so "no" leaves it in
    // place.
    player.setVariable("/:go", "no");
    player.tick(1200);
    EXPECT_TRUE(player.waiting());
    player.setVariable("go", "yes");
    EXPECT_FALSE(player.waiting());
    // The matching value ends the wait at once but runs nothing. The step behind it runs in the
    // tick at 1300, which still stays on the first frame; the move comes at 1400.
    EXPECT_TRUE(events.take().empty());
    player.tick(1300);
    EXPECT_EQ(events.take(), std::vector<std::string>{"FSCommand|after|wait"});
    EXPECT_EQ(player.currentFrame(), 0);

    player.tick(1400); // frame 2: an integer push and two skipped actions, then its steps
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_EQ(player.variable("count"), "42");
    EXPECT_EQ(player.variable("seen"), "two");
    EXPECT_EQ(player.currentLabel(), "middle");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"Log|skipped action 0x4C is not supported", "Log|skipped action 0x8B is not supported"}));

    player.tick(1500); // frame 3 quits and jumps back to frame 2, whose steps do not run again
    EXPECT_EQ(events.take(), std::vector<std::string>{"FSCommand|quit|"});
    // Overwritten by hand so that a second run of frame 2's steps would show, since they would set
    // it back to "two".
    player.setVariable("seen", "changed");
    player.tick(1600);
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_EQ(player.variable("seen"), "changed");
    EXPECT_EQ(player.frameOfLabel("middle"), 1);
    EXPECT_FALSE(player.frameOfLabel("nowhere"));
}

// The wait begins at time 0 with a limit of 500 ms: it still holds at 499 and ends at 500. Unlike
// a wait that is met, a timed out one lets the next step run in the same tick.
TEST_F(StandinPlayer, WaitsAreBounded) {
    player.tick(0);
    events.take();
    player.tick(499);
    EXPECT_TRUE(player.waiting());
    player.tick(500);
    EXPECT_FALSE(player.waiting());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"Log|wait for go timed out after 500 ms", "FSCommand|after|wait"}));
}

TEST_F(StandinPlayer, CallFunctionReplies) {
    // Callbacks are scenario steps, so the first frame has to be entered before the movie has any
    // functions to call.
    player.tick(0);
    events.take();
    struct Case {
        std::string request;
        // No value means that the call failed and an Error line is logged in place of the Reply
        // line; "<undefined/>" is the reply of a call that succeeded without a result.
        std::optional<std::string> reply;
        std::vector<std::string> events;
    } cases[] = {
        {"<invoke name=\"echoer\" returntype=\"xml\"><arguments><string>Grüße ✓</string></arguments></invoke>",
         "<string>Grüße ✓</string>", {"Reply|<string>Grüße ✓</string>"}},
        {"<invoke name=\"echoer\" returntype=\"xml\"><arguments></arguments></invoke>", "<undefined/>",
         {"Reply|<undefined/>"}},
        {"<invoke name=\"fixed\"/>", "<string>fixed</string>", {"Reply|<string>fixed</string>"}},
        {"<invoke name=\"nested\"/>", "<string>answer</string>",
         {"FlashCall|<invoke name=\"inner\"/>", "Reply|<string>answer</string>"}},
        {"<invoke name=\"failer\"/>", std::nullopt, {"Error|CallFunction: failer failed"}},
        {"<invoke name=\"boxer\"/>", "<undefined/>", {"Modal|Hello box", "Reply|<undefined/>"}},
        {"<invoke name=\"commander\"/>", "<undefined/>", {"FSCommand|Lumox_Quit|now or later", "Reply|<undefined/>"}},
        {"<invoke name=\"missing\"/>", std::nullopt, {"Error|CallFunction: the movie has no function missing"}},
        {"not xml", std::nullopt, {"Error|CallFunction: the request is no <invoke name=\"...\"> element"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player.callFunction(c.request), c.reply) << c.request;
        std::vector<std::string> expected{"CallFunction|" + c.request};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(events.take(), expected);
    }
}

TEST(StandinKeptCalls, LaterStepsUseTheKeptAnswers) {
    Recorder events;
    // Used up one for each FlashCall: 7 for lumox_new, "done" for lumox_call, 8 for <again/>. Only
    // the first and the third are kept, both under ref.
    events.nextAnswers = {"<number>7</number>", "<string>done</string>", "<number>8</number>"};
    MoviePlayer player{events};
    player.load(MovieFile(KEPT_MOVIE));
    player.tick(0);
    EXPECT_EQ(events.take(), (std::vector<std::string>{
                                 "FlashCall|<invoke name=\"lumox_new\"/>",
                                 "Kept|ref|<number>7</number>",
                                 "FlashCall|<invoke name=\"lumox_call\"><arguments><number>7</number></arguments></invoke>",
                                 "FSCommand|<number>7</number>|${unknown} <number>7</number>",
                                 "FlashCall|<again/>",
                                 "Kept|ref|<number>8</number>", // a later keep replaces the text
                                 "Log|now <number>8</number>",
                             }));
    // The next load starts with nothing kept.
    player.load(MovieFile(KEPT_MOVIE));
    // An empty answer is kept too and expands to nothing, while a name that was never kept stays
    // as written. Later calls in this load get flashCallAnswer, so only the first three events are
    // looked at.
    events.nextAnswers = {""};
    player.tick(100);
    const std::vector<std::string> again = events.take();
    ASSERT_GE(again.size(), 3u);
    EXPECT_EQ(again[1], "Kept|ref|");
    EXPECT_EQ(again[2], "FlashCall|<invoke name=\"lumox_call\"><arguments></arguments></invoke>");
}

TEST(StandinRepeatedCalls, FireTheExpandedRequestCountTimesAndLogTheLastAnswer) {
    Recorder events;
    // The first call takes 1, which is kept as n, and the three repeated calls take 2, 3 and 4. So
    // each repeated request carries 1 and the logged last answer is 4.
    events.nextAnswers = {"<number>1</number>", "<number>2</number>", "<number>3</number>", "<number>4</number>"};
    MoviePlayer player{events};
    player.load(MovieFile(CALLS_MOVIE));
    player.tick(0);
    std::vector<std::string> seen = events.take();
    // One first call, one Kept line, three repeated calls and the Calls line. The repeats are
    // recorded singly because Recorder leaves flashCalls() to the base class, which goes through
    // flashCall().
    ASSERT_EQ(seen.size(), 6u);
    const std::string again = "FlashCall|<invoke name=\"again\"><arguments><number>1</number></arguments></invoke>";
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.end() - 1),
              (std::vector<std::string>{"FlashCall|<invoke name=\"first\"/>", "Kept|n|<number>1</number>", again, again, again}));
    // Calls|count|milliseconds|last answer
    const std::string& line = seen.back();
    ASSERT_EQ(line.rfind("Calls|3|", 0), 0u) << line;
    // "Calls|3|" is 8 characters long, so the milliseconds start at index 8 and end at the next
    // bar. Their value differs from run to run, so only its sign is checked.
    const std::size_t bar = line.find('|', 8);
    ASSERT_NE(bar, std::string::npos) << line;
    EXPECT_GE(std::stod(line.substr(8, bar - 8)), 0.0) << line;
    EXPECT_EQ(line.substr(bar + 1), "<number>4</number>");
}

TEST(StandinBackground, AStepChangesThePaintedBackgroundFromItsFrameOn) {
    Recorder events;
    MoviePlayer player{events};
    player.load(MovieFile(BACKGROUND_MOVIE));
    player.tick(0);
    // The colour from the SWF file and the one set by a step are kept apart: the first frame has
    // only the file's, and loading again drops the step's.
    EXPECT_FALSE(player.scenarioBackground());
    ASSERT_TRUE(player.movie() && player.movie()->backgroundRgb);
    EXPECT_EQ(*player.movie()->backgroundRgb, 0x102030u);
    player.tick(600);  // frame 2 at rate 2
    EXPECT_EQ(player.scenarioBackground(), std::optional<std::uint32_t>(0x00ff00));
    player.load(MovieFile(BACKGROUND_MOVIE));
    EXPECT_FALSE(player.scenarioBackground());
}

TEST_F(StandinPlayer, TimelineMethods) {
    player.tick(0);
    // Ends the first frame's wait, and the next tick runs the step behind it, so that nothing
    // holds the timeline for the rest of the test.
    player.setVariable("go", "yes");
    player.tick(1);
    EXPECT_TRUE(player.gotoFrame(2));
    EXPECT_EQ(player.currentFrame(), 2);
    // Three frames counted from 0 make 2 the last valid one; a refused number leaves the current
    // frame alone, as back() then shows by going from 2 to 1.
    EXPECT_FALSE(player.gotoFrame(3));
    EXPECT_FALSE(player.gotoFrame(-1));
    player.back();
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_FALSE(player.playing());
    player.forward();
    EXPECT_EQ(player.currentFrame(), 2);
    player.rewind();
    EXPECT_EQ(player.currentFrame(), 0);
    player.tick(2); // stopped: no frame advance
    EXPECT_EQ(player.currentFrame(), 0);

    player.setPlaying(true);
    player.setLoop(false);
    player.gotoFrame(2); // frame 3's GotoFrame action jumps back to frame 2 at the next tick
    // These ticks are 1 ms apart and still move a frame each: the caller keeps the pace and tick()
    // does not check the frame interval. The jump is taken although looping is off.
    player.tick(3);
    EXPECT_EQ(player.currentFrame(), 1);
    player.tick(4);
    EXPECT_EQ(player.currentFrame(), 2);
    player.tick(5);
    EXPECT_EQ(player.currentFrame(), 1);
    player.unload();
    EXPECT_FALSE(player.loaded());
    EXPECT_EQ(player.totalFrames(), 0);
    // With no movie loaded a tick has to return without touching one; getting past this call is
    // the whole check.
    player.tick(6);
}

// Both handlers run while the player is in the middle of the first frame's actions. After a move
// the player must stay on the new frame, whose steps have run by the end of the same tick; after
// an unload it must not go on reading actions of a movie that is gone.
TEST_F(StandinPlayer, EventHandlersMayReplaceTheMovieOrMoveTheTimeline) {
    events.onFsCommand = [&](const std::string& command) {
        if (command == "hello")
            player.gotoFrame(1); // re-enters from inside frame 1's actions
    };
    player.tick(0);
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_EQ(player.variable("seen"), "two");

    events.onFsCommand = [&](const std::string&) { player.unload(); };
    player.load(TimelineMovie());
    player.tick(0);
    EXPECT_FALSE(player.loaded());
    EXPECT_FALSE(player.variable("greeting")); // the rest of the actions did not run
}

} // namespace
} // namespace lumox::standin
