// The stand-in's movie: a frame counter over a SWF movie's frames, its variables, the DoAction
// subset and the scenario steps. It knows no window or COM: the control gives it the time
// through tick() and hears of events through MovieEvents.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/swf/swf_movie.h"
#include "standin/core/scenario.h"

namespace lumox::standin {

class MovieEvents {
public:
    virtual ~MovieEvents() = default;
    virtual void fsCommand(const std::string& command, const std::string& argument) = 0;
    // Fires FlashCall; the answer is what the container gave to SetReturnValue meanwhile.
    virtual std::string flashCall(const std::string& request) = 0;
    // Fires the same FlashCall count times without logging each one (scenario "calls"): the
    // last answer and the milliseconds the calls took. This one times them with the steady
    // clock around flashCall; the control fires them unlogged and times them with its counter.
    struct TimedCalls {
        std::string lastAnswer;
        double milliseconds = 0;
    };
    virtual TimedCalls flashCalls(const std::string& request, std::uint32_t count);
    virtual void log(const std::vector<std::string>& fields) = 0;
    virtual void frameEntered() {}
    virtual void print() {}
    // Shows a message box and returns when it is closed (a callback's reply "modal TEXT").
    virtual void modal(const std::string& /*text*/) {}
    // Holds the timeline until the test says it has taken its screenshot (scenario "snap").
    virtual void snap(const std::string& /*name*/, std::uint32_t /*milliseconds*/) {}
};

// A rectangle of movie pixels the control paints (scenario "shape").
struct Shape {
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rgb = 0;
    int alpha = 255;
    bool operator==(const Shape&) const = default;
};

class MoviePlayer {
public:
    explicit MoviePlayer(MovieEvents& events) : events_(events) {}

    // A loaded movie's first frame is entered at the first tick, so that the container has
    // connected its event handlers by then.
    void load(swf::Movie movie);
    void unload();
    bool loaded() const { return movie_.has_value(); }
    const swf::Movie* movie() const { return movie_ ? &*movie_ : nullptr; }

    // now: milliseconds on any steady clock.
    void tick(std::uint64_t now);
    std::uint32_t frameIntervalMs() const;

    int totalFrames() const;
    int currentFrame() const { return current_ < 0 ? 0 : current_; } // 0-based
    bool playing() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    bool gotoFrame(int frame); // 0-based; false when there is no such frame
    // Whether a "fail" step named this control member.
    bool fails(const std::string& member) const { return failing_.count(member) != 0; }
    bool callFrame(int frame); // runs its actions without moving
    void back();
    void forward();
    void rewind();
    std::optional<int> frameOfLabel(const std::string& label) const;
    std::string currentLabel() const;

    // Names may carry the main timeline's prefixes "/:", "_root." or "_level0.".
    void setVariable(const std::string& name, const std::string& value);
    std::optional<std::string> variable(const std::string& name) const;

    // The reply XML, or nothing when the call fails (no such function, or "fail").
    std::optional<std::string> callFunction(const std::string& request);

    bool waiting() const { return wait_.has_value(); }
    const std::vector<Shape>& shapes() const { return shapes_; }
    // The background a "background" step set; none until one ran.
    std::optional<std::uint32_t> scenarioBackground() const { return background_; }

private:
    struct Wait {
        std::string variable, text;
        std::uint64_t deadline = 0;
        std::uint32_t milliseconds = 0;
    };

    void enterFrame(int frame);
    void runActions(int frame);
    void runPendingSteps();
    void runStep(const Step& step);
    void note(const std::string& text) { events_.log({"Log", text}); }

    MovieEvents& events_;
    std::vector<Shape> shapes_;
    std::optional<std::uint32_t> background_;
    std::optional<swf::Movie> movie_;
    Scenario scenario_;
    std::vector<bool> entered_;          // frames whose scenario steps have been queued
    std::deque<Step> pending_;           // scenario steps still to run
    std::optional<Wait> wait_;
    std::map<std::string, std::string> variables_;
    std::map<std::string, std::string> callbacks_;
    std::set<std::string> failing_;                        // members a "fail" step named
    std::map<std::string, std::string, std::less<>> kept_; // answers of "call =NAME" steps
    std::map<int, std::string> labels_;  // 0-based frame -> label
    std::optional<int> jump_;            // a GotoFrame action, taken at the next tick
    std::uint64_t now_ = 0;
    int current_ = -1;                   // -1: the first frame is not entered yet
    int depth_ = 0;                      // nesting of frame entries through event handlers
    unsigned generation_ = 0;            // counts loads and unloads
    bool runningSteps_ = false;
    bool playing_ = true;
    bool loop_ = true;
};

} // namespace lumox::standin
