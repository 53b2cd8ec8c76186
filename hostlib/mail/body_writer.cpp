#include "hostlib/mail/body_writer.h"

#include "hostlib/mail/header_fields.h"
#include "hostlib/mail/mail_platform.h"
#include "hostlib/streams/file_platform.h"

#include <cstdio>

namespace lumox::mail {
namespace {

constexpr std::string_view kPreamble = "This is a multi-part message in MIME format.\r\n\r\n";

// A parameter value inside quotes: quotes and backslashes escaped, so the value reads back as it
// was, and no line break can start a header.
std::string QuotedText(std::string_view text) {
    std::string out;
    for (const char c : OneLine(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string BoundaryPrefix(std::uint32_t stamp) {
    char text[64];
    std::snprintf(text, sizeof text, "====_KAVREL_MAIL_PART_%X.%X.", unsigned(ProcessNumber()), unsigned(stamp));
    return text;
}

// Whether [start, end) of the file holds `needle`; read in pieces that overlap by its length.
bool RangeHolds(std::FILE* file, std::uint64_t start, std::uint64_t end, std::string_view needle) {
    if (end <= start || !streams::SeekFile(file, start)) return false;
    std::string window;
    char buffer[65536];
    std::uint64_t left = end - start;
    while (left > 0) {
        const std::size_t want = left < sizeof buffer ? std::size_t(left) : sizeof buffer;
        const std::size_t got = std::fread(buffer, 1, want, file);
        if (got == 0) return false;
        window.append(buffer, got);
        if (window.find(needle) != std::string::npos) return true;
        window.erase(0, window.size() > needle.size() ? window.size() - needle.size() : 0);
        left -= got;
    }
    return false;
}

// Whether any part's data holds the text: copied data must never contain a boundary.
bool PartsHold(const BodyPlan& plan, std::FILE* source, std::string_view text) {
    const auto holds = [&](const PartSource& part) {
        return part.data ? part.data->find(text) != std::string::npos
                         : RangeHolds(source, part.record.start, part.record.end, text);
    };
    if (plan.text && holds(*plan.text)) return true;
    if (plan.html && holds(*plan.html)) return true;
    for (const auto* list : {&plan.attachments, &plan.items}) {
        for (const PartSource& part : *list) {
            if (holds(part)) return true;
        }
    }
    return false;
}

class BodySink {
public:
    BodySink(std::FILE* out, std::uint64_t at, std::FILE* source, std::string_view charset)
        : out_(out), source_(source), position_(at), charset_(charset) {}

    bool ok() const { return ok_; }

    // The boundaries share a prefix of the process id and the tick count; `stamp` replaces the
    // tick count when the parts already hold that prefix.
    void useStamp(std::uint32_t stamp) { stamp_ = stamp; }
    std::string boundary() {
        char text[80];
        std::snprintf(text, sizeof text, "%s%X_====", BoundaryPrefix(stamp_).c_str(), ++level_);
        return text;
    }

    void put(std::string_view text) {
        if (!ok_ || text.empty()) return;
        ok_ = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
        position_ += text.size();
    }
    void line(std::string_view boundary) {
        put("--");
        put(boundary);
        put("\r\n");
    }
    void closing(std::string_view boundary) {
        put("--");
        put(boundary);
        put("--\r\n\r\n");
    }
    void multipartHeader(std::string_view subtype, std::string_view boundary, std::string_view type = {}) {
        put("Content-Type: multipart/");
        put(subtype);
        put(";\r\n");
        if (!type.empty()) put("\ttype=\"" + std::string(type) + "\";\r\n");
        put("\tboundary=\"");
        put(boundary);
        put("\"\r\n\r\n");
    }

    // A text or HTML part; an absent one is written empty.
    PartRecord textPart(const std::optional<PartSource>& part, std::string_view defaultType) {
        const std::string type = part && !part->record.contentType.empty() ? part->record.contentType : std::string(defaultType);
        const TransferEncoding encoding = part ? part->record.encoding : TransferEncoding::Binary;
        put("Content-Type: " + OneLine(type) + "; charset=\"" + std::string(charset_) + "\"\r\n");
        put("Content-Transfer-Encoding: " + std::string(TransferEncodingName(encoding)) + "\r\n\r\n");
        PartRecord written = part ? part->record : PartRecord{};
        written.contentType = type;
        written.encoding = encoding;
        data(part, written);
        return written;
    }

    PartRecord filePart(const PartSource& part, bool item) {
        const PartRecord& r = part.record;
        put("Content-Type: " + OneLine(r.contentType) + "; name=\"" + QuotedText(r.name) + "\"\r\n");
        put("Content-Transfer-Encoding: " + std::string(TransferEncodingName(r.encoding)) + "\r\n");
        if (item) put("Content-ID: <" + OneLine(r.contentId) + ">\r\n\r\n");
        else put("Content-Disposition: attachment; filename=\"" + QuotedText(r.name) + "\"\r\n\r\n");
        PartRecord written = r;
        data(part, written);
        put("\r\n");
        return written;
    }

private:
    void data(const std::optional<PartSource>& part, PartRecord& written) {
        written.start = position_;
        if (part && part->data) put(*part->data);
        else if (part) copy(part->record.start, part->record.end);
        written.end = position_;
    }

    void copy(std::uint64_t start, std::uint64_t end) {
        if (!ok_ || end <= start) return;
        const auto length = streams::FileLength(source_);
        if (!length || end > *length || !streams::SeekFile(source_, start)) {
            ok_ = false;
            return;
        }
        char buffer[65536];
        std::uint64_t left = end - start;
        while (left > 0 && ok_) {
            const std::size_t want = left < sizeof buffer ? std::size_t(left) : sizeof buffer;
            const std::size_t got = std::fread(buffer, 1, want, source_);
            if (got != want) {
                ok_ = false;
                return;
            }
            put(std::string_view(buffer, got));
            left -= got;
        }
    }

    std::FILE* out_;
    std::FILE* source_;
    std::uint64_t position_;
    std::string_view charset_;
    std::uint32_t stamp_ = TickCount();
    unsigned level_ = 0;
    bool ok_ = true;
};

void AlternativeBlock(BodySink& sink, const BodyPlan& plan, PartTable& table) {
    const std::string b = sink.boundary();
    sink.multipartHeader("alternative", b);
    sink.line(b);
    table.text = sink.textPart(plan.text, "text/plain");
    if (!plan.text) table.text.reset();
    sink.put("\r\n");
    sink.line(b);
    table.html = sink.textPart(plan.html, "text/html");
    if (!plan.html) table.html.reset();
    sink.put("\r\n");
    sink.closing(b);
}

void FileParts(BodySink& sink, std::string_view boundary, const std::vector<PartSource>& parts, bool items,
               std::vector<PartRecord>& written) {
    for (const PartSource& part : parts) {
        sink.line(boundary);
        written.push_back(sink.filePart(part, items));
    }
}

} // namespace

const char* TransferEncodingName(TransferEncoding encoding) {
    switch (encoding) {
    case TransferEncoding::QuotedPrintable: return "quoted-printable";
    case TransferEncoding::Base64: return "base64";
    default: return "binary";
    }
}

BodyPlan PlanOf(const PartTable& table) {
    BodyPlan plan;
    if (table.text) plan.text = PartSource{*table.text, std::nullopt};
    if (table.html) plan.html = PartSource{*table.html, std::nullopt};
    for (const PartRecord& r : table.attachments) plan.attachments.push_back({r, std::nullopt});
    for (const PartRecord& r : table.items) plan.items.push_back({r, std::nullopt});
    return plan;
}

std::optional<PartTable> WriteBody(std::FILE* out, std::uint64_t at, std::FILE* source, const BodyPlan& plan,
                                   std::string_view charset) {
    BodySink sink(out, at, source, charset);
    std::uint32_t stamp = TickCount();
    for (int tries = 0; tries < 16 && PartsHold(plan, source, BoundaryPrefix(stamp)); ++tries) stamp = stamp * 2654435761u + 1;
    sink.useStamp(stamp);
    PartTable table;
    // Items belong to an HTML body: they keep the HTML structure even without an HTML part.
    const bool html = plan.html || !plan.items.empty();
    const bool attachments = !plan.attachments.empty();
    if (!html && !attachments) {
        table.text = sink.textPart(plan.text, "text/plain");
        if (!plan.text) table.text.reset();
    } else if (!html) {
        const std::string b1 = sink.boundary();
        sink.multipartHeader("mixed", b1);
        sink.put(kPreamble);
        sink.line(b1);
        table.text = sink.textPart(plan.text, "text/plain");
        if (!plan.text) table.text.reset();
        sink.put("\r\n");
        FileParts(sink, b1, plan.attachments, false, table.attachments);
        sink.closing(b1);
    } else if (!attachments && !plan.items.empty()) {
        const std::string b1 = sink.boundary();
        sink.multipartHeader("related", b1, "multipart/alternative");
        sink.put(kPreamble);
        sink.line(b1);
        AlternativeBlock(sink, plan, table);
        FileParts(sink, b1, plan.items, true, table.items);
        sink.closing(b1);
    } else {
        const std::string b1 = sink.boundary();
        if (attachments) sink.multipartHeader("mixed", b1);
        else sink.multipartHeader("related", b1, "multipart/alternative");
        sink.put(kPreamble);
        sink.line(b1);
        const std::string b2 = sink.boundary();
        sink.multipartHeader("related", b2, "multipart/alternative");
        sink.line(b2);
        AlternativeBlock(sink, plan, table);
        FileParts(sink, b2, plan.items, true, table.items);
        sink.closing(b2);
        FileParts(sink, b1, plan.attachments, false, table.attachments);
        sink.closing(b1);
    }
    if (!sink.ok() || std::fflush(out) != 0) return std::nullopt;
    return table;
}

} // namespace lumox::mail
