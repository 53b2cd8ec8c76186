// What a parsed message holds: its top-level fields and the table of its parts. A part record
// gives the place of the part's data in the message file (after the part's header block) and how
// that data is encoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumox::mail {

enum class TransferEncoding : int { Binary = 0, QuotedPrintable = 1, Base64 = 2 };

const char* TransferEncodingName(TransferEncoding encoding);

struct PartRecord {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    TransferEncoding encoding = TransferEncoding::Binary;
    std::string contentType;
    std::string name;       // attachments and items
    std::string contentId;  // items, without angle brackets
};

struct PartTable {
    std::optional<PartRecord> text;
    std::optional<PartRecord> html;
    std::vector<PartRecord> attachments;
    std::vector<PartRecord> items;
};

struct HeaderFields {
    std::optional<std::string> from, replyTo, to, subject, cc, bcc, date;
    std::int64_t priority = 3;
};

} // namespace lumox::mail
