/*
 * Turns scenario text into steps filed by frame, and later puts kept answers into the text of a
 * step. parse() picks the kind of step by a line's first word, then takes the remaining words off
 * the line one after another and checks them. A line that fails is noted in errors and dropped
 * whole, and the lines after it are still read. Parsing works on views into the caller's text, and
 * what a step keeps is copied into its own strings. ExpandKept() works on its arguments alone and
 * shares no state with the parser.
 */
#include "standin/core/scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumox::standin {

namespace {

// Only the view's bounds move. '\r' is dropped at the end, so lines ending in CR LF read the same
// as lines ending in LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word; the rest keeps its inner spaces.
std::string_view FirstWord(std::string_view& s) {
    // "  a  b  c " returns "a" and leaves "b  c" in s. When nothing is left, both the word and s
    // are empty, which is how callers notice a missing field.
    s = Trim(s);
    const std::size_t end = s.find_first_of(" \t");
    const std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
    return word;
}

bool IsKeptName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which bytes above
        // 127 are where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Accepts digits only, with no sign, blank or trailing text. Twelve digits always fit 64 bits. On
// false, value may still have changed ("12x" leaves 12 in it), so callers must not use it then.
bool ParseNumber(std::string_view s, std::uint64_t& value) {
    if (s.empty() || s.size() > 12)
        return false;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc{} && end == s.data() + s.size();
}

} // namespace

void Scenario::parse(std::string_view text, int frame) {
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        std::string_view rest = line;
        const std::string_view word = FirstWord(rest);
        // Blank lines are skipped after being counted, so the numbers in errors match the text.
        if (word.empty())
            continue;
        // Only records the error. A branch has to continue after it, or the faulty step would be
        // queued at the end of the loop.
        auto fail = [&](const char* why) {
            errors.push_back("scenario line " + std::to_string(lineNumber) + ": " + why + ": " +
                             std::string(Trim(line)));
        };
        Step step;
        if (word == "frame") {
            std::uint64_t n = 0;
            // The upper limit also keeps the cast to int in range. A refused line leaves frame as
            // it was, so the steps below it go to the frame before.
            if (!ParseNumber(rest, n) || n < 1 || n > 65536)
                fail("a frame number from 1 is needed");
            else
                frame = static_cast<int>(n);
            continue;
        } else if (word == "fscommand" || word == "callback" || word == "set") {
            step.kind = word == "fscommand" ? Step::FsCommand : word == "callback" ? Step::Callback : Step::Set;
            // "fscommand hello a  b" gives the name "hello" and the text "a  b". The text may be
            // empty for fscommand and set, but not for callback.
            step.first = std::string(FirstWord(rest));
            step.second = std::string(rest);
            if (step.first.empty()) {
                fail("a name is needed");
                continue;
            }
            if (step.kind == Step::Callback && step.second.empty()) {
                fail("a reply is needed");
                continue;
            }
        } else if (word == "call") {
            step.kind = Step::Call;
            if (!rest.empty() && rest.front() == '=') {
                rest.remove_prefix(1);
                // Looked at before FirstWord(), which trims leading blanks and would let "call =
                // ref XML" pass. "call =ref <a/>" keeps its answer as ref and sends <a/>; an empty
                // second marks a call whose answer is not kept.
                const bool joined = !rest.empty() && rest.front() != ' ' && rest.front() != '\t';
                const std::string_view name = FirstWord(rest);
                if (!joined || !IsKeptName(name) || rest.empty()) {
                    fail("call =NAME XML needs a name of letters, digits and '_' and a request");
                    continue;
                }
                step.second = std::string(name);
            }
            step.first = std::string(rest);
        } else if (word == "calls") {
            step.kind = Step::Calls;
            std::uint64_t count = 0;
            // The order matters: FirstWord() takes the count off rest, and only then does
            // rest.empty() tell whether a request follows.
            if (!ParseNumber(FirstWord(rest), count) || count == 0 || count > kMostCalls || rest.empty()) {
                fail("calls N XML needs a count from 1 to 1000000 and a request");
                continue;
            }
            step.numbers = {static_cast<std::int64_t>(count)};
            step.first = std::string(rest);
        } else if (word == "wait") {
            step.kind = Step::Wait;
            step.first = std::string(FirstWord(rest));
            step.milliseconds = kDefaultWaitMs;
            // A last word of digits after the text is the time limit.
            const std::size_t lastSpace = rest.find_last_of(" \t");
            std::uint64_t ms = 0;
            // "wait go yes 500" waits for "yes" for up to 500 ms. In "wait go 500" the number is
            // the only word left, so it is the text and the default limit stays. A text that
            // itself ends in a separate number therefore needs a limit written after it.
            if (lastSpace != std::string_view::npos && ParseNumber(rest.substr(lastSpace + 1), ms)) {
                // Capped while still 64 bits wide, since a number of twelve digits would be cut
                // short by the cast.
                step.milliseconds = static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, kLongestWaitMs));
                rest = Trim(rest.substr(0, lastSpace));
            }
            step.second = std::string(rest);
            if (step.first.empty()) {
                fail("a variable is needed");
                continue;
            }
        } else if (word == "log") {
            step.kind = Step::Log;
            step.first = std::string(rest);
        } else if (word == "quit") {
            step.kind = Step::Quit;
        } else if (word == "print") {
            step.kind = Step::Print;
        } else if (word == "fail") {
            step.kind = Step::Fail;
            step.first = std::string(FirstWord(rest));
            if (step.first.empty() || !rest.empty()) {
                fail("one member name is needed");
                continue;
            }
        } else if (word == "stop" || word == "play") {
            step.kind = word == "stop" ? Step::Stop : Step::Play;
        } else if (word == "goto") {
            step.kind = Step::Goto;
            std::uint64_t target = 0;
            // Only the lower end is checked, as the movie's frame count is not known here.
            if (!ParseNumber(FirstWord(rest), target) || target == 0 || !rest.empty()) {
                fail("a frame number from 1 is needed");
                continue;
            }
            step.numbers = {static_cast<std::int64_t>(target)};
        } else if (word == "snap") {
            step.kind = Step::Snap;
            step.first = std::string(FirstWord(rest));
            step.milliseconds = kSnapWaitMs;
            // The name becomes part of a file name: letters, digits, '-' and '_' only.
            const bool plain = !step.first.empty() && rest.empty() &&
                               std::all_of(step.first.begin(), step.first.end(), [](char c) {
                                   return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                               });
            if (!plain) {
                fail("a name of letters, digits, '-' and '_' is needed");
                continue;
            }
        } else if (word == "shape") {
            step.kind = Step::Shape;
            // The starting values matter only for the last field: alpha stays 255 when it is left
            // out.
            std::uint64_t values[6] = {0, 0, 0, 0, 0, 255};
            bool ok = true;
            for (int i = 0; i < 6 && ok; ++i) {
                const std::string_view field = FirstWord(rest);
                // Leaving the loop here keeps ok true, so only the sixth field is optional. An
                // earlier one that is missing fails, since neither number check accepts an empty
                // field.
                if (field.empty() && i == 5) break;
                if (i == 4) {
                    // The length is tested first so that from_chars does not read past a short
                    // field. It must stop exactly after the sixth digit, which also refuses
                    // "0x1234", where it stops at the x.
                    ok = field.size() == 6 && std::from_chars(field.data(), field.data() + 6, values[4], 16).ptr == field.data() + 6;
                } else {
                    ok = ParseNumber(field, values[i]) && values[i] <= (i == 5 ? 255u : 100000u);
                }
            }
            if (!ok || !rest.empty()) {
                fail("shape X Y W H RRGGBB [ALPHA] is needed");
                continue;
            }
            // Always six numbers, in the order x, y, width, height, colour, alpha.
            for (std::uint64_t v : values) step.numbers.push_back(static_cast<std::int64_t>(v));
        } else if (word == "background") {
            step.kind = Step::Background;
            const std::string_view field = FirstWord(rest);
            std::uint64_t rgb = 0;
            if (field.size() != 6 || std::from_chars(field.data(), field.data() + 6, rgb, 16).ptr != field.data() + 6 ||
                !rest.empty()) {
                fail("background RRGGBB is needed");
                continue;
            }
            step.numbers = {static_cast<std::int64_t>(rgb)};
        } else {
            fail("unknown step");
            continue;
        }
        // Reached only by lines that passed their checks; a frame's steps keep the order of the
        // text.
        frames[frame].push_back(std::move(step));
    }
}

// Replaces each "${NAME}" whose name is kept. An inserted answer is not searched again, because
// text has already moved past the placeholder, so an answer containing "${" cannot cause an
// endless loop.
std::string ExpandKept(std::string_view text, const std::map<std::string, std::string, std::less<>>& kept) {
    std::string out;
    for (;;) {
        const std::size_t open = text.find("${");
        // The search for '}' starts behind "${". Without an opening or a closing part close is
        // npos, and the remainder is copied unchanged after the loop.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 2);
        if (close == std::string_view::npos) break;
        const auto found = kept.find(text.substr(open + 2, close - open - 2));
        if (found == kept.end()) {
            // Skipping just the two characters lets a later placeholder still be found: in "${a
            // ${ref}" the first try reads the name "a ${ref", and the second finds ref.
            out += text.substr(0, open + 2); // not a kept name: as written, and look on after "${"
            text.remove_prefix(open + 2);
            continue;
        }
        out += text.substr(0, open);
        out += found->second;
        text.remove_prefix(close + 1);
    }
    out += text;
    return out;
}

} // namespace lumox::standin
