/*
 * Runs the searches of one regular-expression object and turns the position pairs of a match into
 * strings, an index and a new start position. Creation and recompilation each end in a compiled
 * expression or a warning. Exec and Test then go through Search, which writes into the caller's
 * record. Pattern, flags, expression and lastIndex_ persist between calls, so a global object can
 * answer the same call differently each time.
 */
#include "engine/builtins/regexp/regexp_object.h"

#include <algorithm>

namespace lumox::regexp {
namespace {

// The prefix counts too: it takes 22 units, which leaves 233 for the library's message.
constexpr std::size_t kWarningLimit = 255;

std::u16string Widen(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string CompileWarning(const CompileError& error) {
    std::u16string warning = u"RegExp runtime error: " + Widen(error.message);
    if (warning.size() > kWarningLimit) {
        warning.resize(kWarningLimit);
    }
    return warning;
}

RegExp::RegExp(std::u16string pattern, Flags flags, std::unique_ptr<CompiledExpression> expression)
    : pattern_(std::move(pattern)), flags_(flags), expression_(std::move(expression)) {}

CreateResult RegExp::Create(std::u16string_view pattern, Flags flags) {
    std::u16string stored = pattern.empty() ? std::u16string(u"^") : std::u16string(pattern);
    flags &= kAllFlags;
    CompileError error;
    auto expression = CompiledExpression::Compile(stored, PatternSyntax::kCreation, flags, error);
    if (!expression) {
        return {nullptr, CompileWarning(error)};
    }
    // Plain new, because the constructor is private and std::make_unique could not call it. The
    // pattern is moved only after Compile has read it.
    return {std::unique_ptr<RegExp>(new RegExp(std::move(stored), flags, std::move(expression))), {}};
}

std::u16string RegExp::ToString() const {
    return u"/" + pattern_ + u"/" + FlagsText(flags_);
}

bool RegExp::Search(const SearchText& text, std::size_t from, std::span<MatchPair> pairs) const {
    // A missing expression counts as no match, which is how a failed Recompile silences every kind
    // of search.
    return expression_ && expression_->Search(text, from, pairs);
}

std::optional<ExecResult> RegExp::Exec(MatchRecord& record, std::u16string_view text, RecordUse use) {
    return Exec(record, SearchText(text), use);
}

std::optional<ExecResult> RegExp::Exec(MatchRecord& record, const SearchText& text, RecordUse use) {
    if (use == RecordUse::kClear) {
        record.Clear();
    }
    std::size_t from = std::min<std::size_t>(lastIndex_, text.size());
    if (!Search(text, from, record.pairs)) {
        if (global()) {
            lastIndex_ = 0;
        }
        return std::nullopt;
    }
    ExecResult result;
    result.index = record.pairs[0].start;
    const std::wstring& units = text.units();
    for (const MatchPair& pair : record.pairs) {
        // Stopping keeps element k equal to group k: (a)(b)?(c) on "xac" gives "ac" and "a", and
        // the c that did match is dropped.
        if (!pair.IsSet()) {
            break;
        }
        result.elements.emplace_back(units.begin() + pair.start, units.begin() + pair.end);
    }
    if (global()) {
        lastIndex_ = static_cast<std::uint32_t>(record.pairs[0].end);
    }
    return result;
}

bool RegExp::Test(MatchRecord& record, std::u16string_view text) {
    record.Clear();
    SearchText searched(text);
    bool found = Search(searched, std::min<std::size_t>(lastIndex_, searched.size()), record.pairs);
    if (global()) {
        lastIndex_ = found ? static_cast<std::uint32_t>(record.pairs[0].end) : 0;
    }
    return found;
}

bool RegExp::Recompile(std::u16string_view pattern, Flags flags, std::u16string& warning) {
    // The view is copied before pattern_ changes, so a pattern that views this object's own
    // source() is still read whole. Pattern and flags stay replaced even if the compile below
    // fails.
    pattern_ = std::u16string(pattern);
    flags_ = flags & kAllFlags;
    expression_.reset();
    CompileError error;
    expression_ = CompiledExpression::Compile(pattern_, PatternSyntax::kRecompile, flags_, error);
    if (!expression_) {
        warning = CompileWarning(error);
        return false;
    }
    return true;
}

} // namespace lumox::regexp
