/*
 * Parses date texts such as "Mon, 25 Dec 1995 13:30:00 GMT" into a time value, in one pass from
 * left to right without backtracking. Parser::run picks an action from each character; readNumber
 * and readWord consume a whole run of digits or letters and fill in the year, month, day, time or
 * zone offset. What a number means depends on its size, the sign or slash before it, the character
 * after it and the fields already known, so the order of the tests in takeNumber matters. A text
 * that does not fit gives no value. Without a zone in the text, the fields are taken as local
 * time.
 */
#include "engine/builtins/date/date_parser.h"

#include "engine/builtins/date/calendar.h"

#include <array>
#include <cstdint>

namespace lumox::date {
namespace {

// The text must be in lower case, since StartsKeyword lowers just the word from the input. The
// value is used for Month and Zone and is 0 for the rest.
struct Keyword {
    enum class Action { Am, Pm, DayName, Month, Zone };
    std::string_view text;
    Action action;
    int value; // the month (0-11), or the zone in minutes west of UTC
};

using Action = Keyword::Action;

// Searched from the last entry to the first: a prefix selects the first keyword it starts,
// counted from the end ("Mar" is March, "Ju" is July).
constexpr std::array kKeywords{
    Keyword{"am", Action::Am, 0},          Keyword{"pm", Action::Pm, 0},
    Keyword{"monday", Action::DayName, 0}, Keyword{"tuesday", Action::DayName, 0},
    Keyword{"wednesday", Action::DayName, 0}, Keyword{"thursday", Action::DayName, 0},
    Keyword{"friday", Action::DayName, 0}, Keyword{"saturday", Action::DayName, 0},
    Keyword{"sunday", Action::DayName, 0}, Keyword{"january", Action::Month, 0},
    Keyword{"february", Action::Month, 1}, Keyword{"march", Action::Month, 2},
    Keyword{"april", Action::Month, 3},    Keyword{"may", Action::Month, 4},
    Keyword{"june", Action::Month, 5},     Keyword{"july", Action::Month, 6},
    Keyword{"august", Action::Month, 7},   Keyword{"september", Action::Month, 8},
    Keyword{"october", Action::Month, 9},  Keyword{"november", Action::Month, 10},
    Keyword{"december", Action::Month, 11}, Keyword{"gmt", Action::Zone, 0},
    Keyword{"ut", Action::Zone, 0},        Keyword{"utc", Action::Zone, 0},
    Keyword{"est", Action::Zone, 300},     Keyword{"edt", Action::Zone, 240},
    Keyword{"cst", Action::Zone, 360},     Keyword{"cdt", Action::Zone, 300},
    Keyword{"mst", Action::Zone, 420},     Keyword{"mdt", Action::Zone, 360},
    Keyword{"pst", Action::Zone, 480},     Keyword{"pdt", Action::Zone, 420},
};

// Digit runs stop growing here: far beyond any field of a clippable date, and safe to scale.
constexpr std::int64_t kNumberCap = 1000000000000000; // 10^15

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The character is unsigned so that bytes from 0x80 up do not turn negative and pass as
// separators; outside a comment such bytes make run refuse the text.
bool IsSeparator(unsigned char c) { return c < 0x21 || c == ',' || c == '-'; }
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// True when word is the start of keyword, ignoring case.
bool StartsKeyword(std::string_view keyword, std::string_view word) {
    if (word.size() > keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(static_cast<unsigned char>(word[i])) != static_cast<unsigned char>(keyword[i])) {
            return false;
        }
    }
    return true;
}

// Holds the progress of a single parse, so an instance is good for one call of run. It keeps a
// view of the text, which must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<double> run(double tza);

private:
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
    void skipComment();
    bool readNumber();
    bool readWord();
    bool takeNumber(std::int64_t n, bool followedBySeparator, unsigned char next);

    std::string_view text_;
    std::size_t pos_ = 0;
    unsigned char previous_ = 0; // the remembered separator before the current token
    // Empty means not seen yet, which is how a second year or month is detected. month_ counts
    // from 0, the others are as written.
    std::optional<std::int64_t> year_, month_, day_, hour_, minute_, second_;
    std::optional<std::int64_t> offset_; // minutes west of UTC
    int offsetSign_ = 0;                 // of the last signed offset: +1 west ("-"), -1 east ("+")
};

std::optional<double> Parser::run(double tza) {
    while (pos_ < text_.size()) {
        const unsigned char c = at(pos_);
        // A hyphen is a sign just before a digit and a separator elsewhere: "25-Dec" is day and
        // month, "GMT-5" an offset. In "1995-12-25" the 12 becomes an offset of 720 minutes and
        // the 25 a second one, so the text is refused.
        if (c == '-' && pos_ + 1 < text_.size() && IsDigit(at(pos_ + 1))) {
            previous_ = c; // a sign
            ++pos_;
        } else if (IsSeparator(c)) {
            // Separators leave previous_ alone, so a sign still applies across spaces, as in "+
            // 4".
            ++pos_;
        } else if (c == '(') {
            skipComment();
        } else if (c == '/' || c == ':' || c == '+') {
            previous_ = c;
            ++pos_;
        } else if (IsDigit(c)) {
            if (!readNumber()) {
                return std::nullopt;
            }
            previous_ = 0;
        } else if (IsLetter(c)) {
            if (!readWord()) {
                return std::nullopt;
            }
            previous_ = 0;
        } else {
            return std::nullopt;
        }
    }
    // The date must be complete; missing time fields count as 0.
    if (!year_ || !month_ || !day_) {
        return std::nullopt;
    }
    const double day = MakeDay(static_cast<double>(*year_), static_cast<double>(*month_), static_cast<double>(*day_));
    const double time = MakeTime(static_cast<double>(hour_.value_or(0)), static_cast<double>(minute_.value_or(0)),
                                 static_cast<double>(second_.value_or(0)), 0);
    const double t = MakeDate(day, time);
    if (offset_) {
        // The offset is west of UTC and is added: 13:30 EST with 300 minutes is 18:30 UTC. tza
        // then plays no part.
        return t + static_cast<double>(*offset_) * kMsPerMinute;
    }
    return UtcFromLocal(t, tza);
}

// "(" up to its matching ")", comments nesting; an open comment runs to the end.
void Parser::skipComment() {
    int depth = 0;
    // The first turn consumes the opening bracket and sets depth to 1, so the loop can test depth
    // at its end.
    do {
        const unsigned char c = at(pos_++);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    } while (depth > 0 && pos_ < text_.size());
}

bool Parser::readNumber() {
    std::int64_t n = 0;
    while (pos_ < text_.size() && IsDigit(at(pos_))) {
        n = n * 10 + (at(pos_) - '0');
        // n is at most 10^15 before each step, so multiplying by 10 and adding a digit cannot
        // overflow 64 bits.
        if (n > kNumberCap) {
            n = kNumberCap;
        }
        ++pos_;
    }
    const bool atEnd = pos_ >= text_.size();
    const unsigned char next = atEnd ? 0 : at(pos_);
    return takeNumber(n, atEnd || IsSeparator(next), next);
}

bool Parser::takeNumber(std::int64_t n, bool followedBySeparator, unsigned char next) {
    // Must come before the year test, or the 800 of "-0800" would be read as a year.
    if (previous_ == '+' || previous_ == '-') { // a zone offset
        // A zero offset may be refined, as in "GMT-5", where GMT has set 0; "EST-5" is refused.
        if (offset_ && *offset_ != 0) {
            return false;
        }
        // Below 24 the number is hours; otherwise it is hhmm, so 0530 gives 5 * 60 + 30 = 330.
        const std::int64_t minutes = n < 24 ? n * 60 : (n / 100) * 60 + n % 100;
        offsetSign_ = previous_ == '+' ? -1 : 1; // "+" is east of UTC
        offset_ = offsetSign_ * minutes;
        return true;
    }
    // In "1/2/05" the third number is the year although it is below 70, and becomes 1905.
    if (n >= 70 || (previous_ == '/' && month_ && day_ && !year_)) {
        if (year_ || !(followedBySeparator || next == '/')) {
            return false;
        }
        year_ = n < 100 ? 1900 + n : n;
        return true;
    }
    if (next == ':') {
        // In "13:30:00" 13 fills the hour and 30 the minute; the 00 has no colon after it and
        // becomes the second further down.
        auto& field = !hour_ ? hour_ : minute_;
        if (field) {
            return false;
        }
        field = n;
        return true;
    }
    if (next == '/') {
        if (!month_) {
            // Slashed dates put the month first: "12/25/1995" stores 11 and then 25.
            month_ = n - 1;
        } else if (!day_) {
            day_ = n;
        } else {
            return false;
        }
        return true;
    }
    // A letter directly after a number is refused here, so "10am" fails.
    if (!followedBySeparator) {
        return false;
    }
    if (offsetSign_ != 0 && n < 60) { // more minutes of a signed offset ("GMT+4:30")
        // "GMT+4:30" has -240 from the 4 and becomes -270. A day of the month must therefore stand
        // before a signed offset, as a small number after it counts as minutes.
        offset_ = offset_.value_or(0) + offsetSign_ * n;
        return true;
    }
    // A number without a mark completes a time already begun, and is the day otherwise.
    if (hour_ && !minute_) {
        minute_ = n;
    } else if (minute_ && !second_) {
        second_ = n;
    } else if (!day_) {
        day_ = n;
    } else {
        return false;
    }
    return true;
}

bool Parser::readWord() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsLetter(at(pos_))) {
        ++pos_;
    }
    const std::string_view word = text_.substr(start, pos_ - start);
    if (word.size() < 2) {
        return false;
    }
    // Going backwards makes "Ma" mean May, since it stands after March.
    for (auto k = kKeywords.rbegin(); k != kKeywords.rend(); ++k) {
        if (!StartsKeyword(k->text, word)) {
            continue;
        }
        switch (k->action) {
        case Action::Am:
        case Action::Pm:
            // The hour must come first and lie within 0-12. 12 am becomes 0, 12 pm stays 12 and 1
            // pm becomes 13.
            if (!hour_ || *hour_ < 0 || *hour_ > 12) {
                return false;
            }
            if (k->action == Action::Am && *hour_ == 12) {
                hour_ = 0;
            } else if (k->action == Action::Pm && *hour_ != 12) {
                *hour_ += 12;
            }
            return true;
        case Action::Month:
            if (month_) {
                return false;
            }
            month_ = k->value;
            return true;
        case Action::Zone:
            // A zone name replaces an earlier offset, unlike a signed number, which is refused
            // after a nonzero one.
            offset_ = k->value;
            return true;
        case Action::DayName:
            // The day name is accepted without being compared with the date.
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<double> ParseDateText(std::string_view ansiText, double tza) { return Parser(ansiText).run(tza); }

} // namespace lumox::date
