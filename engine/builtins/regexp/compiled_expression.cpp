/*
 * Compiles UTF-16 patterns with Boost.Regex and searches texts with them. Compile turns the flags
 * into syntax options, used at once, and match options, stored beside the regex for Search.
 * Pattern and text are both widened unit by unit to wchar_t, so the pointer differences Search
 * computes are already UTF-16 positions. Library exceptions end here, as a CompileError or as no
 * match; only std::bad_alloc passes through.
 */
#include "engine/builtins/regexp/compiled_expression.h"

#include "engine/builtins/regexp/deadline_iterator.h"
#include "engine/builtins/regexp/posix_options.h"
#include "engine/builtins/regexp/regex_traits.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace lumox::regexp {

struct CompiledExpression::Impl {
    Regex regex;
    boost::regex_constants::match_flag_type matchOptions{};
};

SearchText::SearchText(std::u16string_view text) : units_(text.begin(), text.end()) {}

CompiledExpression::CompiledExpression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined where Impl is complete, as the unique_ptr needs to delete it.
CompiledExpression::~CompiledExpression() = default;

std::unique_ptr<CompiledExpression> CompiledExpression::Compile(std::u16string_view pattern,
                                                                PatternSyntax syntax, Flags flags,
                                                                CompileError& error) {
    int options = PosixOptions(syntax, flags);
    auto impl = std::make_unique<Impl>();
    impl->matchOptions = MatchOptions(options);
    std::wstring units(pattern.begin(), pattern.end());
    try {
        // Passing both ends keeps an embedded NUL as part of the pattern.
        impl->regex.assign(units.data(), units.data() + units.size(), SyntaxOptions(options));
        // make_unique cannot reach the private constructor.
        return std::unique_ptr<CompiledExpression>(new CompiledExpression(std::move(impl)));
    } catch (const std::bad_alloc&) {
        // Must come before the std::exception handler, which would otherwise report lack of memory
        // as a bad pattern.
        throw;
    } catch (const boost::regex_error& e) {
        error.code = e.code();
    } catch (const std::exception&) {
        error.code = boost::regex_constants::error_unknown;
    }
    error.message = boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(
        static_cast<boost::regex_constants::error_type>(error.code));
    return nullptr;
}

bool CompiledExpression::Search(const SearchText& text, std::size_t from,
                                std::span<MatchPair> pairs,
                                std::chrono::milliseconds timeLimit) const {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;  // positions are signed 32-bit: such a text has no representable match
    }
    const wchar_t* base = text.units().data();
    // Both iterators and every copy the matcher makes point to this one object, so they share one
    // step count. It must outlive match, which holds such copies.
    SearchDeadline deadline(timeLimit);
    // A start past the end searches the empty tail: from 7 in a text of 2 units becomes 2.
    DeadlineIterator first(base + std::min(from, text.size()), &deadline);
    DeadlineIterator last(base + text.size(), &deadline);
    boost::match_results<DeadlineIterator> match;
    try {
        if (!boost::regex_search(first, last, match, impl_->regex, impl_->matchOptions)) {
            return false;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;  // the complexity or memory-block limit, the deadline, a library error
    }
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (k < match.size() && match[k].matched) {
            pairs[k] = {static_cast<std::int32_t>(match[k].first.get() - base),
                        static_cast<std::int32_t>(match[k].second.get() - base)};
        } else {
            pairs[k] = {};
        }
    }
    return true;
}

} // namespace lumox::regexp
