/*
 * Turns a message held in memory into decoded header fields and a table of part offsets. The walk
 * splits a multipart body at its delimiter lines and calls itself on each piece; whatever it
 * cannot split goes to classify, which files it as the text body, the HTML body, an item or an
 * attachment. Classification depends on what the table already holds, so parts must be visited in
 * message order. Records hold offsets into the whole message and owned strings, so the results do
 * not refer to the input's memory.
 */
#include "hostlib/mail/mime_parser.h"

#include "hostlib/mail/encoded_words.h"
#include "hostlib/mail/header_fields.h"

#include <charconv>

namespace lumox::mail {
namespace {

// A half-open range [start, end) of offsets into the whole message, not into the enclosing part.
struct Span {
    std::size_t start;
    std::size_t end;
};

// Where a part's data starts: after its header block and the blank line, or at its end when the
// header block never ends. A part that begins with a blank line has no headers.
std::size_t DataStart(std::string_view part) {
    // Tested first, because the search below would miss this blank line and could take one inside
    // the data for the end of the headers.
    if (part.substr(0, 2) == "\r\n") return 2;
    const std::size_t blank = part.find("\r\n\r\n");
    // For "A: b", CR LF, CR LF, "hi" the blank line is found at 4 and the data starts at 8.
    return blank == std::string_view::npos ? part.size() : blank + 4;
}

// Whether a delimiter line "--boundary" starts at `at`: at the part's start or after CR LF, and
// followed by "--", white space, a line break or the end.
bool DelimiterAt(std::string_view text, std::size_t at, std::size_t from, std::string_view boundary) {
    // The test of `at < 2` keeps the two look-behind reads inside the text.
    if (at != from && (at < 2 || text[at - 2] != '\r' || text[at - 1] != '\n')) return false;
    const std::size_t after = at + 2 + boundary.size();
    if (after >= text.size()) return true;
    // This character tells a boundary from a longer one that begins the same way: with boundary
    // "b", the line "--bc" is no delimiter.
    const char c = text[after];
    return c == '-' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next delimiter of `boundary` in [from, end) of text.
std::size_t NextDelimiter(std::string_view text, std::size_t from, std::size_t end, std::string_view boundary,
                          std::size_t partStart) {
    const std::string marker = "--" + std::string(boundary);
    std::size_t at = from;
    while (true) {
        at = text.find(marker, at);
        // `text` is the whole message, so a marker that would reach past `end` belongs to an
        // enclosing part and ends the search.
        if (at == std::string_view::npos || at + marker.size() > end) return std::string_view::npos;
        if (DelimiterAt(text, at, partStart, boundary)) return at;
        // A marker in the middle of a line or of a longer word is stepped over by one byte, and
        // the search goes on.
        ++at;
    }
}

// The sub-parts between the delimiters of a multipart body in [start, end).
std::vector<Span> SubParts(std::string_view text, std::size_t start, std::size_t end, std::string_view boundary) {
    std::vector<Span> parts;
    // Text before the first delimiter is a preamble and lands in no part.
    std::size_t at = NextDelimiter(text, start, end, boundary, start);
    while (at != std::string_view::npos) {
        const std::size_t markerEnd = at + 2 + boundary.size();
        if (text.substr(markerEnd, 2) == "--") break;  // the closing line
        const std::size_t lineEnd = text.find("\r\n", markerEnd);
        // A delimiter line without its own line break inside the range opens no part.
        if (lineEnd == std::string_view::npos || lineEnd + 2 > end) break;
        const std::size_t partStart = lineEnd + 2;
        const std::size_t next = NextDelimiter(text, partStart, end, boundary, partStart);
        // A part ends at the CR LF before the next delimiter, or at the end when none follows.
        std::size_t partEnd = next == std::string_view::npos ? end : next;
        // The CR LF before a delimiter belongs to the delimiter. With boundary "b", the body
        // "--b", CR LF, "X", CR LF, "--b--" has partStart 5 and next 8, so the part is [5, 6).
        // When the next delimiter stands right at partStart there is no CR LF to take off, and the
        // part is empty.
        if (next != std::string_view::npos && next >= partStart + 2) partEnd = next - 2;
        parts.push_back({partStart, partEnd});
        at = next;
    }
    return parts;
}

TransferEncoding EncodingOf(const std::optional<std::string>& header) {
    if (!header) return TransferEncoding::Binary;
    const std::string value = MainValue(*header);
    if (EqualsIgnoringCase(value, "quoted-printable")) return TransferEncoding::QuotedPrintable;
    if (EqualsIgnoringCase(value, "base64")) return TransferEncoding::Base64;
    // Other names, such as 7bit and 8bit, also count as Binary: the data stands as it is.
    return TransferEncoding::Binary;
}

// Each bracket is removed on its own, so "<a@b" also gives "a@b". The second emptiness test
// matters for "<", which is empty after the first step.
std::string WithoutAngles(std::string id) {
    if (!id.empty() && id.front() == '<') id.erase(0, 1);
    if (!id.empty() && id.back() == '>') id.pop_back();
    return id;
}

class PartWalk {
public:
    explicit PartWalk(std::string_view message) : message_(message) {}

    void walk(std::size_t start, std::size_t end, int depth) {
        const std::string_view part = message_.substr(start, end - start);
        const std::size_t dataStart = start + DataStart(part);
        const std::string_view headers = part.substr(0, dataStart - start);
        const std::optional<std::string> contentType = FindHeader(headers, "Content-Type");
        // A part without a Content-Type is treated as plain text, so a bare message becomes the
        // text body.
        const std::string type = contentType ? MainValue(*contentType) : std::string("text/plain");
        // Bounds the recursion on outside input: depths 0 to 31 are split, and a multipart at
        // depth 32 goes to classify whole. A multipart type implies the header was present, so
        // contentType can be dereferenced below.
        if (StartsWithIgnoringCase(type, "multipart/") && depth < kMaxNesting) {
            const std::string boundary = HeaderParameter(*contentType, "boundary").value_or("");
            if (!boundary.empty()) {
                const std::vector<Span> parts = SubParts(message_, dataStart, end, boundary);
                // A multipart with no boundary, or with no delimiter found, falls through to
                // classify, so its data is kept as one part.
                if (!parts.empty()) {
                    for (const Span& sub : parts) walk(sub.start, sub.end, depth + 1);
                    return;
                }
            }
        }
        classify(headers, contentType, type, dataStart, end);
    }

    PartTable table;

private:
    void classify(std::string_view headers, const std::optional<std::string>& contentType, const std::string& type,
                  std::size_t dataStart, std::size_t end) {
        PartRecord record;
        record.start = dataStart;
        record.end = end;
        record.encoding = EncodingOf(FindHeader(headers, "Content-Transfer-Encoding"));
        record.contentType = type;
        const std::optional<std::string> disposition = FindHeader(headers, "Content-Disposition");
        const bool attachment = disposition && EqualsIgnoringCase(MainValue(*disposition), "attachment");
        std::optional<std::string> name;
        if (contentType) name = HeaderParameter(*contentType, "name");
        if (name) name = DecodeEncodedWords(*name);

        // Must come before the "text/" test, which text/html would also match. An explicit
        // attachment disposition keeps a part out of both bodies and the items.
        if (!attachment && EqualsIgnoringCase(type, "text/html") && !table.html) {
            table.html = std::move(record);
        } else if (!attachment && StartsWithIgnoringCase(type, "text/") && !table.text) {
            // A name does not matter here: the first text part becomes the text body even when it
            // has one.
            table.text = std::move(record);
        } else if (!attachment && name && !name->empty() && table.html) {
            // A named part becomes an item only once the HTML body has been seen; the same part
            // ahead of the HTML is an attachment.
            record.name = *name;
            record.contentId = WithoutAngles(FindHeader(headers, "Content-ID").value_or(""));
            table.items.push_back(std::move(record));
        } else {
            // The text/plain default serves the choice above only; an attachment that declared no
            // type is recorded as unspecified binary data.
            if (!contentType || record.contentType.empty()) record.contentType = "application/octet-stream";
            if ((!name || name->empty()) && disposition) {
                name = HeaderParameter(*disposition, "filename");
                if (name) name = DecodeEncodedWords(*name);
            }
            // The number counts the attachments stored so far, named ones included: an unnamed
            // part after two others is "attachment 3".
            record.name = name && !name->empty() ? *name : "attachment " + std::to_string(table.attachments.size() + 1);
            table.attachments.push_back(std::move(record));
        }
    }

    std::string_view message_;
};

// An absent field stays none, distinct from one that is present and empty.
std::optional<std::string> DecodedHeader(std::string_view block, std::string_view name) {
    std::optional<std::string> value = FindHeader(block, name);
    if (value) value = DecodeEncodedWords(*value);
    return value;
}

} // namespace

std::string_view HeaderBlock(std::string_view text) {
    const std::size_t blank = text.find("\r\n\r\n");
    // The 2 keeps the CR LF that ends the last field and leaves out the blank line.
    return blank == std::string_view::npos ? text : text.substr(0, blank + 2);
}

HeaderFields ParseHeaderFields(std::string_view message) {
    const std::string_view block = HeaderBlock(message);
    HeaderFields fields;
    fields.from = DecodedHeader(block, "From");
    fields.replyTo = DecodedHeader(block, "Reply-To");
    fields.to = DecodedHeader(block, "To");
    fields.subject = DecodedHeader(block, "Subject");
    fields.cc = DecodedHeader(block, "Cc");
    fields.bcc = DecodedHeader(block, "Bcc");
    fields.date = DecodedHeader(block, "Date");
    if (const auto priority = FindHeader(block, "X-Priority")) {
        std::int64_t value = 0;
        const char* first = priority->data();
        const auto [end, error] = std::from_chars(first, first + priority->size(), value);
        // Reads leading digits only, so "1 (Highest)" gives 1. A value that starts with a word, or
        // overflows, leaves the default of 3.
        if (error == std::errc() && end != first) fields.priority = value;
    }
    return fields;
}

PartTable ParseParts(std::string_view message) {
    PartWalk walk(message);
    walk.walk(0, message.size(), 0);
    // The move is needed: a member of a local object is not moved on return by itself, and the
    // whole table would be copied.
    return std::move(walk.table);
}

} // namespace lumox::mail
