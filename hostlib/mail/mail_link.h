// The byte connection a mail dialogue runs over (a blocking TCP socket in the player), and the
// line reader on top of it that keeps what arrived after the line it gave.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::mail {

class MailLink {
public:
    virtual ~MailLink() = default;
    // False when not every byte could be sent.
    virtual bool sendAll(std::string_view bytes) = 0;
    // Up to `capacity` bytes into `buffer`: the count, 0 when the peer closed, none on an error
    // (a time-out included).
    virtual std::optional<std::size_t> receive(char* buffer, std::size_t capacity) = 0;
    // What went wrong with the last failed call, as the system words it.
    virtual std::string lastError() const = 0;
};

class LineReader {
public:
    explicit LineReader(MailLink& link) : link_(link) {}

    // The next line with its LF; none when the link fails or closes first, or when no LF comes
    // within `limit` bytes (`failure` then says which).
    std::optional<std::string> line(std::size_t limit);
    // The bytes received but not yet taken.
    std::string_view pending() const { return std::string_view(buffer_).substr(start_); }
    void consume(std::size_t count);
    // Receives more bytes; false (with `failure`) when the link fails or closes.
    bool fill();

    const std::string& failure() const { return failure_; }

private:
    MailLink& link_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::string failure_;
};

} // namespace lumox::mail
