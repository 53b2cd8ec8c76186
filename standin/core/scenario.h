// The scenario a test movie carries in tag 1000 (which real players skip): one step a line.
//
//   frame N                 the steps after it run when frame N (1 = the first) is first entered;
//                           steps before any "frame" line belong to the frame holding the tag
//   fscommand CMD [ARG]     fire FSCommand (ARG is the rest of the line)
//   call XML                fire FlashCall with the request XML
//   call =NAME XML          the same, and keep what the container returned under NAME (logged
//                           as a Kept line); NAME is letters, digits and '_'
//   calls N XML             fire the same FlashCall N times (1 to 1,000,000) in a row, unlogged,
//                           then log one Calls line: N, the milliseconds they took (measured by
//                           the control) and the last answer; for benchmarks
//   callback NAME REPLY     define a movie function for CallFunction; REPLY is XML, "echo"
//                           (the call's first argument), "fail", "reenter XML", "modal TEXT"
//                           (a message box inside the call, then <undefined/>) or "command CMD
//                           [ARG]" (FSCommand fired inside the call, then <undefined/>)
//   set VAR TEXT            set a movie variable
//   wait VAR TEXT [MS]      hold the timeline until VAR is TEXT, or MS milliseconds (10 s by
//                           default, 60 s at most) have passed
//   log TEXT                write a Log line
//   quit                    fire FSCommand "quit"
//   print                   print the current frame, asking the print dialog (PrintDlgA) first
//   stop | play             stop or start the timeline
//   fail MEMBER             from now on the control member of that name (as published: TotalFrames,
//                           GotoFrame, ...) answers E_FAIL and logs an Error line
//   goto N                  go to frame N (1 = the first)
//   snap NAME               log "Snap NAME", then hold until the file "LOG.NAME.done" (LOG: the
//                           log file) exists or 10 s have passed, so that a test can take a
//                           screenshot at a known moment
//   shape X Y W H RRGGBB [ALPHA]
//                           from now on paint that rectangle of movie pixels (mapped to the
//                           window by the scale mode, as the player maps mask files) in that
//                           colour, ALPHA 0-255 (255 by default) blended over what is below
//   background RRGGBB       from now on paint that background (over the movie's own and any
//                           written one)
//
// In the texts of every step, "${NAME}" stands for the text kept under NAME by an earlier
// "call =NAME" (e.g. an object's reference number handed back in a later call); a name that
// nothing was kept under stays as written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::standin {

struct Step {
    enum Kind { FsCommand, Call, Calls, Callback, Set, Wait, Log, Quit, Print, Stop, Play, Goto, Snap, Shape, Background, Fail } kind = Log;
    std::string first;  // CMD, XML, NAME, VAR, TEXT
    std::string second; // ARG, REPLY, TEXT; for call: the NAME to keep the answer under
    std::uint32_t milliseconds = 0;
    std::vector<std::int64_t> numbers; // goto: the frame; calls: the count; shape: x, y, width, height, rgb, alpha; background: rgb
};

constexpr std::uint32_t kSnapWaitMs = 10000;
constexpr std::uint32_t kMostCalls = 1000000;

constexpr std::uint32_t kDefaultWaitMs = 10000;
constexpr std::uint32_t kLongestWaitMs = 60000;

struct Scenario {
    std::map<int, std::vector<Step>> frames; // by 1-based frame number
    std::vector<std::string> errors;         // lines that are no step

    // Adds the steps of one scenario text found in the given frame.
    void parse(std::string_view text, int frame = 1);
};

// The text with every "${NAME}" of a kept name replaced by its kept text, in one pass (a kept
// text holding "${...}" is not expanded again).
std::string ExpandKept(std::string_view text, const std::map<std::string, std::string, std::less<>>& kept);

} // namespace lumox::standin
