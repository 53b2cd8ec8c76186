#include "hostlib/mail/mail_link.h"

namespace lumox::mail {

std::optional<std::string> LineReader::line(std::size_t limit) {
    std::size_t searched = 0;  // bytes after start_ already searched for a LF
    for (;;) {
        const std::size_t lf = buffer_.find('\n', start_ + searched);
        if (lf != std::string::npos && lf - start_ < limit) {
            std::string text = buffer_.substr(start_, lf + 1 - start_);
            consume(text.size());
            return text;
        }
        if (buffer_.size() - start_ >= limit) {
            failure_ = "the server's reply is longer than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        searched = buffer_.size() - start_;
        if (!fill()) return std::nullopt;
    }
}

void LineReader::consume(std::size_t count) {
    start_ += count;
    if (start_ >= buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
}

bool LineReader::fill() {
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    char chunk[16384];
    const std::optional<std::size_t> got = link_.receive(chunk, sizeof chunk);
    if (!got) {
        failure_ = link_.lastError();
        return false;
    }
    if (*got == 0) {
        failure_ = "the server closed the connection";
        return false;
    }
    buffer_.append(chunk, *got);
    return true;
}

} // namespace lumox::mail
