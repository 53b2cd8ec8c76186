// A regular-expression object (the instance behind a RegExp value) and its methods exec, test,
// compile and toString, over UTF-16 text. The engine binding converts arguments, keeps the last
// input value and builds the script values; see the notes at each method for what it must do.
#pragma once

#include "engine/builtins/regexp/compiled_expression.h"
#include "engine/builtins/regexp/match_record.h"
#include "engine/builtins/regexp/regexp_flags.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::regexp {

// The warning a pattern that does not compile sends to the trace sink:
// "RegExp runtime error: " and the library's message, at most 255 units in all.
std::u16string CompileWarning(const CompileError& error);

// The text of RegExp.toString() on the class object.
inline constexpr std::u16string_view kClassToString = u"[Object RegExp]";

// What exec (and the non-global match) gives on a match: element k is the text of pair k for
// the whole match and the groups up to, not including, the first group that did not take part;
// index is the start of the whole match. The binding sets the array's "index" and "input"
// properties (input = the last input value).
struct ExecResult {
    std::vector<std::u16string> elements;
    std::int32_t index = 0;

    friend bool operator==(const ExecResult&, const ExecResult&) = default;
};

enum class RecordUse { kClear, kKeep };

class RegExp;

struct CreateResult {
    std::unique_ptr<RegExp> regexp;  // null when the pattern does not compile
    std::u16string warning;          // then the CompileWarning to send
};

class RegExp {
public:
    // NewRegExp: an empty pattern is stored as "^"; flags outside g/i/m are dropped.
    static CreateResult Create(std::u16string_view pattern, Flags flags);

    const std::u16string& source() const { return pattern_; }
    Flags flags() const { return flags_; }
    bool global() const { return (flags_ & kGlobal) != 0; }
    bool ignoreCase() const { return (flags_ & kIgnoreCase) != 0; }
    bool multiline() const { return (flags_ & kMultiline) != 0; }
    std::uint32_t lastIndex() const { return lastIndex_; }
    void setLastIndex(std::uint32_t value) { lastIndex_ = value; }
    // False after a failed Recompile: every search then fails.
    bool compiled() const { return expression_ != nullptr; }

    // "/", the pattern, "/", then the flags "g", "i", "m" that are set.
    std::u16string ToString() const;

    // exec (also the call of an instance). The binding first decides the text and stores the
    // last input: with an argument, ToString of it is stored and searched; without, the last
    // input converted with ToString is searched (and stored again only by the call form).
    // Searches from min(lastIndex, length); a global object moves lastIndex to the end of the
    // match, or to 0 when there is none. kKeep leaves the record uncleared (the global match).
    std::optional<ExecResult> Exec(MatchRecord& record, std::u16string_view text,
                                   RecordUse use = RecordUse::kClear);
    std::optional<ExecResult> Exec(MatchRecord& record, const SearchText& text,
                                   RecordUse use = RecordUse::kClear);

    // test: as Exec, answering only whether there was a match.
    bool Test(MatchRecord& record, std::u16string_view text);

    // compile(pattern, flags) once the binding has converted its arguments (with one argument
    // flags are 0; with none the method gives false and the binding calls nothing). The
    // pattern is stored unchanged, even when empty, and compiled in the extended syntax.
    // On failure returns false, fills warning, and the object matches nothing until a later
    // successful Recompile. lastIndex is not changed.
    bool Recompile(std::u16string_view pattern, Flags flags, std::u16string& warning);

    // The search step on this object's expression: false when it has none.
    bool Search(const SearchText& text, std::size_t from, std::span<MatchPair> pairs) const;

private:
    RegExp(std::u16string pattern, Flags flags, std::unique_ptr<CompiledExpression> expression);

    std::u16string pattern_;
    Flags flags_;
    std::unique_ptr<CompiledExpression> expression_;
    std::uint32_t lastIndex_ = 0;
};

} // namespace lumox::regexp
