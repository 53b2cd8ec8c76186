// A pointer into a search text that looks at the clock every few thousand steps of the matcher
// (characters read and positions compared), and ends the search once its time is up.
//
// The library's complexity limit bounds the states of its machine by the greater of N^2 and
// N * S^2 (N the text length, S the size of the compiled pattern), capped only for the first. It
// stops exponential backtracking ("(a+)+b") within a few seconds even over a megabyte, but a
// long pattern of optional parts ("[^b]?" a thousand times) can run for minutes within that
// bound. The deadline is the safety net behind it: no search that the library's limit lets
// finish comes near it. Only the regular-expression library includes this header.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace lumox::regexp {

// Thrown by the first step after the deadline.
class SearchTimeUp : public std::runtime_error {
public:
    SearchTimeUp() : std::runtime_error("regular-expression search time is up") {}
};

class SearchDeadline {
public:
    explicit SearchDeadline(std::chrono::milliseconds limit)
        : end_(std::chrono::steady_clock::now() + limit) {}

    // Called for every character read and every comparison of positions; looks at the clock once
    // in kStepsPerCheck steps. Throws only once: the library compares positions again while it
    // cleans up after the exception.
    void CountStep() {
        if (--stepsUntilCheck_ == 0) {
            stepsUntilCheck_ = kStepsPerCheck;
            if (!expired_ && std::chrono::steady_clock::now() >= end_) {
                expired_ = true;
                throw SearchTimeUp();
            }
        }
    }

    static constexpr std::uint32_t kStepsPerCheck = 4096;

private:
    std::chrono::steady_clock::time_point end_;
    std::uint32_t stepsUntilCheck_ = kStepsPerCheck;
    bool expired_ = false;
};

class DeadlineIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    DeadlineIterator() = default;
    DeadlineIterator(const wchar_t* at, SearchDeadline* deadline) : at_(at), deadline_(deadline) {}

    const wchar_t* get() const { return at_; }

    reference operator*() const {
        deadline_->CountStep();
        return *at_;
    }
    reference operator[](difference_type n) const { return *(*this + n); }

    DeadlineIterator& operator++() { ++at_; return *this; }
    DeadlineIterator operator++(int) { DeadlineIterator old = *this; ++at_; return old; }
    DeadlineIterator& operator--() { --at_; return *this; }
    DeadlineIterator operator--(int) { DeadlineIterator old = *this; --at_; return old; }
    DeadlineIterator& operator+=(difference_type n) { at_ += n; return *this; }
    DeadlineIterator& operator-=(difference_type n) { at_ -= n; return *this; }

    friend DeadlineIterator operator+(DeadlineIterator it, difference_type n) { return it += n; }
    friend DeadlineIterator operator+(difference_type n, DeadlineIterator it) { return it += n; }
    friend DeadlineIterator operator-(DeadlineIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const DeadlineIterator& a, const DeadlineIterator& b) {
        return a.at_ - b.at_;
    }
    // A pattern can run long over an empty text without reading a character, never without
    // testing for the end of the text.
    friend bool operator==(const DeadlineIterator& a, const DeadlineIterator& b) {
        a.deadline_->CountStep();
        return a.at_ == b.at_;
    }
    friend auto operator<=>(const DeadlineIterator& a, const DeadlineIterator& b) {
        a.deadline_->CountStep();
        return a.at_ <=> b.at_;
    }

private:
    const wchar_t* at_ = nullptr;
    SearchDeadline* deadline_ = nullptr;
};

} // namespace lumox::regexp
