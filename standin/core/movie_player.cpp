#include "standin/core/movie_player.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "standin/core/action_reader.h"
#include "standin/core/invoke_request.h"

namespace lumox::standin {

namespace {

constexpr std::uint16_t kTagScenario = 1000;
constexpr int kDeepestFrameEntry = 4; // frame entries nested through event handlers

std::string TextOf(std::span<const std::uint8_t> data) {
    // Data without a zero byte is taken whole, since find then returns end().
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    return std::string(data.begin(), end);
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The main timeline is the only one: its prefixes name the same variable.
std::string VariableKey(const std::string& name) {
    // Strips one prefix at most: "/:go", "_root.go" and "_level0.go" all give "go".
    for (std::string_view prefix : {"/:", "_root.", "_level0."})
        if (name.compare(0, prefix.size(), prefix) == 0)
            return name.substr(prefix.size());
    return name;
}

} // namespace

MovieEvents::TimedCalls MovieEvents::flashCalls(const std::string& request, std::uint32_t count) {
    using Clock = std::chrono::steady_clock;
    // With a count of 0 nothing fires and the answer stays empty.
    TimedCalls timed;
    const Clock::time_point start = Clock::now();
    for (std::uint32_t i = 0; i < count; ++i)
        timed.lastAnswer = flashCall(request);
    timed.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return timed;
}

void MoviePlayer::load(swf::Movie movie) {
    // Comes first: it clears the old movie's state and moves generation_ on, so that a frame entry
    // further up the call stack stops.
    unload();
    const int frames = static_cast<int>(movie.frames.size());
    for (int f = 0; f < frames; ++f) {
        for (const swf::Tag& tag : movie.frames[f].tags) {
            // The scenario counts frames from 1, hence f + 1 below, while labels_ and current_
            // count from 0.
            if (tag.code == kTagScenario)
                scenario_.parse(std::string_view(reinterpret_cast<const char*>(movie.data(tag).data()), tag.length),
                                f + 1);
            else if (tag.code == swf::kTagFrameLabel)
                labels_[f] = TextOf(movie.data(tag));
        }
    }
    for (const std::string& error : scenario_.errors)
        events_.log({"Error", error});
    entered_.assign(static_cast<std::size_t>(frames), false);
    // Moved last, because the loops above read the tags' bytes out of movie.
    movie_ = std::move(movie);
}

void MoviePlayer::unload() {
    ++generation_;
    movie_.reset();
    scenario_ = Scenario{};
    entered_.clear();
    pending_.clear();
    wait_.reset();
    variables_.clear();
    callbacks_.clear();
    kept_.clear();
    shapes_.clear();
    background_.reset();
    labels_.clear();
    jump_.reset();
    current_ = -1;
}

int MoviePlayer::totalFrames() const { return movie_ ? static_cast<int>(movie_->frames.size()) : 0; }

std::uint32_t MoviePlayer::frameIntervalMs() const {
    // The rate is 8.8 fixed point: 2560 means 10 frames a second and gives 256000 / 2560 = 100 ms.
    // Without a movie 12 frames a second give 83 ms.
    const unsigned rate88 = movie_ ? movie_->header.frameRate88 : 12u << 8;
    // This also keeps a rate of 0 away from the division below.
    if (rate88 < 256)
        return 1000; // below one frame a second
    return std::max<std::uint32_t>(8, 256000u / rate88);
}

// The order of the checks matters: a wait holds everything after it, queued steps go before a
// jump, and a jump is taken even when the movie is stopped. A tick that resumes steps returns
// before the normal frame advance.
void MoviePlayer::tick(std::uint64_t now) {
    now_ = now;
    if (!movie_ || totalFrames() == 0)
        return;
    if (current_ < 0) {
        enterFrame(0);
        return;
    }
    if (wait_) {
        // A wait of 500 ms begun at 0 still holds at 499 and ends at 500; the steps behind it then
        // run in this same tick.
        if (now < wait_->deadline)
            return;
        note("wait for " + wait_->variable + " timed out after " + std::to_string(wait_->milliseconds) + " ms");
        wait_.reset();
    }
    if (!pending_.empty()) {
        runPendingSteps();
        return;
    }
    if (jump_) {
        const int frame = *jump_;
        jump_.reset();
        enterFrame(frame);
        return;
    }
    if (!playing_)
        return;
    int next = current_ + 1;
    if (next >= totalFrames()) {
        if (!loop_) {
            playing_ = false;
            return;
        }
        if (totalFrames() == 1)
            return; // a looping one-frame movie plays on without entering its frame again
        next = 0;
    }
    enterFrame(next);
}

void MoviePlayer::enterFrame(int frame) {
    // Stops a handler that answers each frame's event with another gotoFrame from recursing
    // without end. Four entries may nest; a fifth is logged and dropped.
    if (depth_ >= kDeepestFrameEntry) {
        events_.log({"Error", "frame " + std::to_string(frame + 1) + " entered from too deep inside event handlers"});
        return;
    }
    const unsigned generation = generation_;
    ++depth_;
    // This and the reset come before runActions: handlers must see the new frame as the current
    // one, and a GotoFrame among this frame's own actions must outlive the reset.
    current_ = frame;
    jump_.reset(); // a GotoFrame action of the frame left behind is overtaken
    runActions(frame);
    // After a load or unload from a handler, entered_ and scenario_ no longer belong to this
    // frame, and entered_ may be too short for the index.
    if (generation == generation_) {
        // Steps are queued at the first entry after a load only, so a looping movie does not
        // repeat them.
        if (!entered_[frame]) {
            entered_[frame] = true;
            const auto steps = scenario_.frames.find(frame + 1);
            if (steps != scenario_.frames.end())
                pending_.insert(pending_.end(), steps->second.begin(), steps->second.end());
        }
        events_.frameEntered();
        runPendingSteps();
    }
    --depth_;
}

bool MoviePlayer::gotoFrame(int frame) {
    if (frame < 0 || frame >= totalFrames())
        return false;
    enterFrame(frame);
    return true;
}

bool MoviePlayer::callFrame(int frame) {
    if (frame < 0 || frame >= totalFrames())
        return false;
    runActions(frame);
    return true;
}

void MoviePlayer::back() {
    playing_ = false;
    if (currentFrame() > 0)
        enterFrame(currentFrame() - 1);
}

void MoviePlayer::forward() {
    playing_ = false;
    if (currentFrame() + 1 < totalFrames())
        enterFrame(currentFrame() + 1);
}

void MoviePlayer::rewind() {
    playing_ = false;
    if (totalFrames() > 0)
        enterFrame(0);
}

std::optional<int> MoviePlayer::frameOfLabel(const std::string& label) const {
    // The map is ordered by frame, so the earliest of two equal labels wins.
    for (const auto& [frame, name] : labels_)
        if (name == label)
            return frame;
    return std::nullopt;
}

std::string MoviePlayer::currentLabel() const {
    std::string label;
    // Keeps the last label at or before the current frame: one set on frame 2 still holds on frame
    // 3 if that has none.
    for (const auto& [frame, name] : labels_)
        if (frame <= currentFrame())
            label = name;
    return label;
}

void MoviePlayer::setVariable(const std::string& name, const std::string& value) {
    const std::string key = VariableKey(name);
    variables_[key] = value;
    // The wait stores its name through VariableKey too, so writing "/:go" can end a wait for "go".
    // The text must match exactly.
    if (wait_ && wait_->variable == key && wait_->text == value)
        wait_.reset(); // the steps after the wait run at the next tick
}

std::optional<std::string> MoviePlayer::variable(const std::string& name) const {
    const auto found = variables_.find(VariableKey(name));
    if (found == variables_.end())
        return std::nullopt;
    return found->second;
}

// Runs every DoAction of the frame. The actions are read first, so that a container that
// replaces the movie from inside an event handler cannot pull the bytes away under us.
void MoviePlayer::runActions(int frame) {
    if (!movie_)
        return;
    std::vector<Action> actions;
    for (const swf::Tag& tag : movie_->frames[frame].tags) {
        if (tag.code != swf::kTagDoAction)
            continue;
        std::vector<Action> more = ReadActions(movie_->data(tag));
        actions.insert(actions.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const unsigned generation = generation_;
    std::vector<std::string> stack;
    for (Action& action : actions) {
        // Checked before each action, as the last one's fsCommand may have replaced the movie. A
        // handler that only moves the timeline leaves generation_ alone, and the remaining actions
        // still run.
        if (generation != generation_)
            return;
        switch (action.kind) {
        case Action::Push:
            stack.insert(stack.end(), action.values.begin(), action.values.end());
            break;
        case Action::SetVariable:
            if (stack.size() < 2) {
                note("SetVariable with too few values on the stack");
                stack.clear();
                break;
            }
            // The value is on top with its name below: pushing "count" and then "42" sets count to
            // 42.
            setVariable(stack[stack.size() - 2], stack.back());
            stack.resize(stack.size() - 2);
            break;
        case Action::GetUrl:
            // The prefix has 10 characters, so "FSCommand:hello" fires the command "hello" with
            // the second value as its argument.
            if (StartsWithNoCase(action.values[0], "FSCommand:"))
                events_.fsCommand(action.values[0].substr(10), action.values[1]);
            else
                note("GetURL " + action.values[0] + " " + action.values[1]);
            break;
        case Action::Play: playing_ = true; break;
        case Action::Stop: playing_ = false; break;
        case Action::GotoFrame:
            if (action.frame < totalFrames())
                jump_ = action.frame;
            break;
        case Action::Skipped: note("skipped " + action.note); break;
        }
    }
}

void MoviePlayer::runPendingSteps() {
    if (runningSteps_)
        return; // an event handler re-entered us; the outer loop goes on with the queue
    runningSteps_ = true;
    while (!wait_ && !pending_.empty()) {
        // Taken off the queue before it runs, since a handler may add to pending_ or clear it
        // meanwhile.
        const Step step = std::move(pending_.front());
        pending_.pop_front();
        runStep(step);
    }
    runningSteps_ = false;
}

void MoviePlayer::runStep(const Step& written) {
    Step step = written;
    if (!kept_.empty()) {
        step.first = ExpandKept(step.first, kept_);
        if (step.kind != Step::Call) // there it is the name to keep under
            step.second = ExpandKept(step.second, kept_);
    }
    switch (step.kind) {
    case Step::FsCommand: events_.fsCommand(step.first, step.second); break;
    case Step::Call: {
        std::string answer = events_.flashCall(step.first);
        if (!step.second.empty()) {
            events_.log({"Kept", step.second, answer});
            kept_[step.second] = std::move(answer);
        }
        break;
    }
    case Step::Calls: {
        const auto count = static_cast<std::uint32_t>(step.numbers[0]);
        const MovieEvents::TimedCalls timed = events_.flashCalls(step.first, count);
        char milliseconds[32];
        std::snprintf(milliseconds, sizeof milliseconds, "%.3f", timed.milliseconds);
        events_.log({"Calls", std::to_string(count), milliseconds, timed.lastAnswer});
        break;
    }
    case Step::Callback: callbacks_[step.first] = step.second; break;
    case Step::Set: setVariable(step.first, step.second); break;
    case Step::Wait:
        if (variable(step.first) != step.second)
            wait_ = Wait{VariableKey(step.first), step.second, now_ + step.milliseconds, step.milliseconds};
        break;
    case Step::Log: note(step.first); break;
    case Step::Quit: events_.fsCommand("quit", ""); break;
    case Step::Print: events_.print(); break;
    case Step::Stop: setPlaying(false); break;
    case Step::Fail: failing_.insert(step.first); break;
    case Step::Play: setPlaying(true); break;
    case Step::Goto:
        if (!gotoFrame(static_cast<int>(step.numbers[0]) - 1)) note("goto " + std::to_string(step.numbers[0]) + ": no such frame");
        break;
    case Step::Snap:
        events_.log({"Snap", step.first});
        events_.snap(step.first, step.milliseconds);
        break;
    case Step::Shape: {
        const auto& n = step.numbers;
        shapes_.push_back({static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                           static_cast<int>(n[3]), static_cast<std::uint32_t>(n[4]), static_cast<int>(n[5])});
        events_.frameEntered(); // repaint
        break;
    }
    case Step::Background:
        background_ = static_cast<std::uint32_t>(step.numbers[0]);
        events_.frameEntered(); // repaint
        break;
    }
}

// The request is logged first and one Reply or Error last, so events fired by the callback appear
// between the two.
std::optional<std::string> MoviePlayer::callFunction(const std::string& request) {
    events_.log({"CallFunction", request});
    std::optional<std::string> reply;
    const std::optional<InvokeRequest> invoke = ParseInvokeRequest(request);
    std::string failure;
    if (!invoke) {
        failure = "CallFunction: the request is no <invoke name=\"...\"> element";
    } else if (const auto found = callbacks_.find(invoke->name); found == callbacks_.end()) {
        failure = "CallFunction: the movie has no function " + invoke->name;
    } else {
        const std::string action = found->second; // a reentrant call may redefine the callback
        if (action == "echo")
            reply = invoke->firstArgument.value_or("<undefined/>");
        else if (action == "fail")
            failure = "CallFunction: " + invoke->name + " failed";
        else if (action.compare(0, 8, "reenter ") == 0)
            reply = events_.flashCall(action.substr(8));
        else if (action.compare(0, 8, "command ") == 0) {
            // An fscommand from inside the call (a Lumox_Quit from the innermost level, say).
            const std::string rest = action.substr(8);
            const std::size_t blank = rest.find(' ');
            // Splits at the first blank: "Lumox_Quit now or later" gives the command "Lumox_Quit"
            // and the argument "now or later".
            events_.fsCommand(rest.substr(0, blank), blank == std::string::npos ? "" : rest.substr(blank + 1));
            reply = "<undefined/>";
        }
        else if (action.compare(0, 6, "modal ") == 0) {
            events_.log({"Modal", action.substr(6)});
            events_.modal(action.substr(6));
            reply = "<undefined/>";
        }
        else
            reply = action;
    }
    if (reply)
        events_.log({"Reply", *reply});
    else
        events_.log({"Error", failure});
    return reply;
}

} // namespace lumox::standin
