// A compiled regular expression and the search step every operation is built on.
#pragma once

#include "engine/builtins/regexp/regexp_flags.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lumox::regexp {

// A match position pair in UTF-16 units; start -1 means "not set" (the pair did not take part).
struct MatchPair {
    std::int32_t start = -1;
    std::int32_t end = -1;

    bool IsSet() const { return start >= 0; }
    friend bool operator==(const MatchPair&, const MatchPair&) = default;
};

// A text converted once for searching: searches of its tails then copy nothing.
class SearchText {
public:
    explicit SearchText(std::u16string_view text);

    std::size_t size() const { return units_.size(); }
    const std::wstring& units() const { return units_; }

private:
    std::wstring units_;
};

struct CompileError {
    int code = 0;         // the library's error code
    std::string message;  // the library's message for that code
};

// How long one search may run before it counts as no match: a safety net for patterns the
// library's own complexity limit does not bound well (see deadline_iterator.h).
inline constexpr std::chrono::milliseconds kSearchTimeLimit{5000};

class CompiledExpression {
public:
    // Compiles pattern in the given syntax with the ignoreCase and multiline flags. Returns null
    // and fills error when the pattern does not compile. Throws only std::bad_alloc.
    static std::unique_ptr<CompiledExpression> Compile(std::u16string_view pattern,
                                                       PatternSyntax syntax, Flags flags,
                                                       CompileError& error);
    ~CompiledExpression();

    // Searches text from position from to its end as a text of its own ("^" matches at from,
    // nothing before from is seen). On a match fills every pair of pairs (pair 0 the whole match,
    // pair k group k; groups that did not take part and pairs beyond the groups get -1), with
    // positions in the whole text, and returns true. No match, and any error of the library while
    // matching (its complexity and memory limits included), return false and write no pair; so
    // do a search still running after timeLimit and a text too long for 32-bit positions.
    // Throws only std::bad_alloc.
    bool Search(const SearchText& text, std::size_t from, std::span<MatchPair> pairs,
                std::chrono::milliseconds timeLimit = kSearchTimeLimit) const;

private:
    struct Impl;
    explicit CompiledExpression(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace lumox::regexp
