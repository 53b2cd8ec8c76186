// Regenerating a message body from its parts: the structure follows what the message holds
// (a single text part; mixed with attachments; related with HTML items; mixed around related for
// HTML with attachments or alone), each multipart level with a boundary of its own. Parts that
// already exist are copied byte for byte from the source file with their recorded encoding; new
// ones carry their encoded data.
#pragma once

#include "hostlib/mail/mime_parts.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::mail {

struct PartSource {
    PartRecord record;                // offsets into the source file when `data` is empty
    std::optional<std::string> data;  // encoded data of a new part
};

struct BodyPlan {
    std::optional<PartSource> text;
    std::optional<PartSource> html;
    std::vector<PartSource> attachments;
    std::vector<PartSource> items;
};

// The plan that copies every part of a table as it is.
BodyPlan PlanOf(const PartTable& table);

// Appends the body to `out` (whose write position is `at`, its length so far) and gives the
// part table of what was written, with offsets in `out`; none when a read or write failed.
std::optional<PartTable> WriteBody(std::FILE* out, std::uint64_t at, std::FILE* source, const BodyPlan& plan,
                                   std::string_view charset);

} // namespace lumox::mail
