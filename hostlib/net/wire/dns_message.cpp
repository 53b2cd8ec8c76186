#include "hostlib/net/wire/dns_message.h"

namespace lumox::net {
namespace {

constexpr std::uint16_t kTypeMx = 15;
constexpr std::uint16_t kClassIn = 1;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A cursor over the reply: every read checks the bounds and fails for good once one fails.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

    std::uint16_t u16() {
        if (!need(2)) return 0;
        const auto v = static_cast<std::uint16_t>(bytes_[pos_] << 8 | bytes_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    void skip(std::size_t n) {
        if (need(n)) pos_ += n;
    }
    void seek(std::size_t to) {
        if (to > bytes_.size()) ok_ = false;
        else pos_ = to;
    }

    // A name at the cursor, compression pointers followed; the cursor moves past the name as it
    // stands here (past the first pointer). Each pointer must point before the label that holds
    // it, so every jump goes backwards and a loop cannot form.
    std::string name() {
        std::string text;
        std::size_t at = pos_;
        std::size_t resume = 0;  // where the cursor goes once a pointer was followed
        bool jumped = false;
        std::size_t lowest = at;  // a pointer must point below every place read so far
        while (ok_) {
            if (at >= bytes_.size()) return fail();
            const std::uint8_t length = bytes_[at];
            if (length == 0) {
                ++at;
                break;
            }
            if ((length & 0xC0) == 0xC0) {
                if (at + 1 >= bytes_.size()) return fail();
                const std::size_t target = static_cast<std::size_t>((length & 0x3F) << 8 | bytes_[at + 1]);
                if (target >= lowest) return fail();
                if (!jumped) resume = at + 2;
                jumped = true;
                at = lowest = target;
                continue;
            }
            if ((length & 0xC0) != 0) return fail();  // the reserved label types
            if (at + 1 + length > bytes_.size()) return fail();
            if (!text.empty()) text += '.';
            text.append(reinterpret_cast<const char*>(bytes_.data() + at + 1), length);
            if (text.size() > kMaxDnsName) return fail();
            at += 1 + static_cast<std::size_t>(length);
        }
        pos_ = jumped ? resume : at;
        return text;
    }

private:
    bool need(std::size_t n) {
        if (ok_ && n <= bytes_.size() - pos_) return true;
        ok_ = false;
        return false;
    }
    std::string fail() {
        ok_ = false;
        return {};
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<std::vector<std::uint8_t>> BuildMxQuery(std::string_view domain) {
    if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
    if (domain.empty() || domain.size() > kMaxDnsName - 2) return std::nullopt;
    std::vector<std::uint8_t> query;
    Put16(query, kMxQueryId);
    Put16(query, 0x0100);  // recursion desired
    Put16(query, 1);       // one question
    Put16(query, 0);
    Put16(query, 0);
    Put16(query, 0);
    while (true) {
        const std::size_t dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63) return std::nullopt;
        query.push_back(static_cast<std::uint8_t>(label.size()));
        query.insert(query.end(), label.begin(), label.end());
        if (dot == std::string_view::npos) break;
        domain.remove_prefix(dot + 1);
    }
    query.push_back(0);
    Put16(query, kTypeMx);
    Put16(query, kClassIn);
    return query;
}

std::optional<std::vector<MxRecord>> ReadMxReply(std::span<const std::uint8_t> reply) {
    Reader r(reply);
    const std::uint16_t id = r.u16();
    const std::uint16_t flags = r.u16();
    const std::uint16_t questions = r.u16();
    const std::uint16_t answers = r.u16();
    r.skip(4);  // authority and additional counts: their records are not read
    if (!r.ok() || id != kMxQueryId || (flags & 0x8000) == 0 || (flags & 0x000F) != 0) return std::nullopt;
    for (std::uint16_t i = 0; i < questions && r.ok(); ++i) {
        r.name();
        r.skip(4);
    }
    std::vector<MxRecord> records;
    for (std::uint16_t i = 0; i < answers && r.ok(); ++i) {
        r.name();
        const std::uint16_t type = r.u16();
        r.skip(6);  // class and TTL
        const std::uint16_t length = r.u16();
        const std::size_t end = r.position() + length;
        if (!r.ok() || end > reply.size()) return std::nullopt;
        if (type == kTypeMx) {
            MxRecord record;
            record.preference = r.u16();
            record.exchange = r.name();
            if (!r.ok() || r.position() > end) return std::nullopt;
            records.push_back(std::move(record));
        }
        r.seek(end);
    }
    if (!r.ok()) return std::nullopt;
    return records;
}

} // namespace lumox::net
