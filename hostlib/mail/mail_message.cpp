#include "hostlib/mail/mail_message.h"

#include "engine/platform/code_page.h"
#include "hostlib/crypto/base64.h"
#include "hostlib/mail/body_writer.h"
#include "hostlib/mail/header_fields.h"
#include "hostlib/mail/mail_platform.h"
#include "hostlib/mail/mime_parser.h"
#include "hostlib/mail/quoted_printable.h"
#include "hostlib/mail/top_level_headers.h"
#include "hostlib/streams/byte_file.h"


#include "hostlib/streams/file_platform.h"

namespace lumox::mail {
namespace {

constexpr std::size_t kBase64LineLength = 76;
constexpr std::size_t kMaxFileLength = streams::kMaxStreamLength;

std::string_view Charset() { return CharsetFor(AnsiCodePage()); }

// Every line break (LF, CR or CR LF) as CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A file that came with bare LF line ends (its first break is a LF alone) is made CR LF; a file
// with CR LF breaks keeps every byte.
bool HasBareLineFeeds(std::string_view text) {
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r');
}
std::string LfToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string Base64Lines(const std::vector<std::uint8_t>& bytes) {
    const std::string flat = crypto::base64Encode(bytes);
    std::string out;
    out.reserve(flat.size() + flat.size() / kBase64LineLength * 2 + 2);
    for (std::size_t i = 0; i < flat.size(); i += kBase64LineLength) {
        out.append(flat, i, kBase64LineLength);
        out += "\r\n";
    }
    return out;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ContentTypeOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        if (auto type = RegisteredContentType(name.substr(dot))) return OneLine(*type);
    }
    return "application/octet-stream";
}

bool WriteAll(std::FILE* file, std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

} // namespace

std::unique_ptr<MailMessage> MailMessage::Create() {
    std::FILE* file = streams::OpenTemporaryFile();
    if (file == nullptr) return nullptr;
    return std::unique_ptr<MailMessage>(new MailMessage(file));
}

MailMessage::~MailMessage() { std::fclose(file_); }

void MailMessage::setField(Field field, std::string_view value) {
    std::string text = field == Field::Subject ? std::string(value) : OneLine(value);
    switch (field) {
    case Field::From: fields_.from = std::move(text); break;
    case Field::ReplyTo: fields_.replyTo = std::move(text); break;
    case Field::To: fields_.to = std::move(text); break;
    case Field::Subject: fields_.subject = std::move(text); break;
    case Field::Cc: fields_.cc = std::move(text); break;
    case Field::Bcc: fields_.bcc = std::move(text); break;
    case Field::Date: fields_.date = std::move(text); break;
    }
    dirty_ = true;
}

void MailMessage::setPriority(std::int64_t priority) {
    fields_.priority = priority;
    dirty_ = true;
}

std::uint64_t MailMessage::size() const {
    std::uint64_t length = streams::FileLength(file_).value_or(0);
    if (dirty_) length += TopLevelHeaders(fields_, Charset()).size();
    return length;
}

bool MailMessage::load(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = streams::readBytesFromFile(path, kMaxFileLength);
    if (!bytes) return false;
    std::string message(bytes->begin(), bytes->end());
    bytes.reset();
    return loadText(std::move(message));
}

bool MailMessage::loadText(std::string message) {
    if (HasBareLineFeeds(message)) message = LfToCrLf(message);
    // A new message file: a failed write leaves the message as it was.
    std::FILE* next = streams::OpenTemporaryFile();
    if (next == nullptr) return false;
    if (!WriteAll(next, message) || std::fflush(next) != 0) {
        std::fclose(next);
        return false;
    }
    std::fclose(file_);
    file_ = next;
    fields_ = ParseHeaderFields(message);
    parts_ = ParseParts(message);
    dirty_ = false;
    return true;
}

bool MailMessage::regenerate() { return !dirty_ || rebuild(PlanOf(parts_), true); }

bool MailMessage::rebuild(const BodyPlan& plan, bool withHeaders) {
    std::FILE* next = streams::OpenTemporaryFile();
    if (next == nullptr) return false;
    const std::string headers = withHeaders ? TopLevelHeaders(fields_, Charset()) : std::string();
    std::optional<PartTable> table;
    if (WriteAll(next, headers)) table = WriteBody(next, headers.size(), file_, plan, Charset());
    if (!table) {
        std::fclose(next);
        return false;
    }
    std::fclose(file_);
    file_ = next;
    parts_ = std::move(*table);
    dirty_ = !withHeaders;
    return true;
}

bool MailMessage::save(const std::string& path) {
    if (!regenerate()) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = streams::SeekFile(file_, 0);
    char buffer[65536];
    while (ok) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_);
        if (got == 0) {
            ok = !std::ferror(file_);
            break;
        }
        ok = std::fwrite(buffer, 1, got, out) == got;
    }
    return std::fclose(out) == 0 && ok;
}

std::optional<std::string> MailMessage::asText() {
    if (!regenerate()) return std::nullopt;
    const auto length = streams::FileLength(file_);
    if (!length) return std::nullopt;
    PartRecord whole;
    whole.end = *length;
    return readPart(whole);
}

std::optional<std::string> MailMessage::readPart(const PartRecord& part) const {
    const auto length = streams::FileLength(file_);
    if (!length || part.end > *length || part.start > part.end || !streams::SeekFile(file_, part.start)) {
        return std::nullopt;
    }
    std::string bytes(std::size_t(part.end - part.start), '\0');
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<std::string> MailMessage::decodedPart(const std::optional<PartRecord>& part) const {
    if (!part) return std::nullopt;
    std::optional<std::string> raw = readPart(*part);
    if (!raw) return std::nullopt;
    switch (part->encoding) {
    case TransferEncoding::QuotedPrintable: return DecodeQuotedPrintable(*raw);
    case TransferEncoding::Base64: {
        const auto bytes = crypto::base64Decode(*raw, crypto::Base64LineBreaks::SkipWhiteSpace);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    default: return raw;
    }
}

std::optional<std::string> MailMessage::text() const { return decodedPart(parts_.text); }
std::optional<std::string> MailMessage::html() const { return decodedPart(parts_.html); }

bool MailMessage::setText(std::string_view text) {
    BodyPlan plan = PlanOf(parts_);
    PartRecord record;
    record.contentType = parts_.text ? parts_.text->contentType : "text/plain";
    record.encoding = TransferEncoding::QuotedPrintable;
    plan.text = PartSource{record, EncodeQuotedPrintable(WithCrLf(text))};
    return rebuild(plan, false);
}

bool MailMessage::setHtml(std::string_view html) {
    BodyPlan plan = PlanOf(parts_);
    PartRecord record;
    record.contentType = "text/html";
    record.encoding = TransferEncoding::QuotedPrintable;
    plan.html = PartSource{record, EncodeQuotedPrintable(WithCrLf(html))};
    return rebuild(plan, false);
}

bool MailMessage::savePart(const PartRecord& part, const std::string& path) const {
    const std::optional<std::string> data = decodedPart(part);
    if (!data) return false;
    return streams::saveBytesToFile(path, crypto::asBytes(*data));
}

bool MailMessage::saveAttachment(std::size_t index, const std::string& path) const {
    return index < parts_.attachments.size() && savePart(parts_.attachments[index], path);
}

bool MailMessage::saveItem(std::size_t index, const std::string& path) const {
    return index < parts_.items.size() && savePart(parts_.items[index], path);
}

bool MailMessage::addAttachment(const std::string& path) {
    const auto bytes = streams::readBytesFromFile(path, kMaxFileLength);
    if (!bytes) return false;
    PartRecord record;
    record.name = FileNameOf(path);
    record.contentType = ContentTypeOf(record.name);
    record.encoding = TransferEncoding::Base64;
    BodyPlan plan = PlanOf(parts_);
    plan.attachments.push_back({record, Base64Lines(*bytes)});
    return rebuild(plan, false);
}

bool MailMessage::addItem(const std::string& path, std::string_view contentId) {
    const auto bytes = streams::readBytesFromFile(path, kMaxFileLength);
    if (!bytes) return false;
    PartRecord record;
    record.name = FileNameOf(path);
    record.contentType = ContentTypeOf(record.name);
    record.contentId = OneLine(contentId);
    record.encoding = TransferEncoding::Base64;
    BodyPlan plan = PlanOf(parts_);
    plan.items.push_back({record, Base64Lines(*bytes)});
    return rebuild(plan, false);
}

bool MailMessage::removeAttachment(std::size_t index) {
    if (index >= parts_.attachments.size()) return false;
    BodyPlan plan = PlanOf(parts_);
    plan.attachments.erase(plan.attachments.begin() + std::ptrdiff_t(index));
    return rebuild(plan, false);
}

bool MailMessage::removeItem(std::size_t index) {
    if (index >= parts_.items.size()) return false;
    BodyPlan plan = PlanOf(parts_);
    plan.items.erase(plan.items.begin() + std::ptrdiff_t(index));
    return rebuild(plan, false);
}

} // namespace lumox::mail
