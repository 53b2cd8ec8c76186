// One message and its message file (a temporary file). After `load`, `save` or `asText` the file
// holds the whole message; after a body edit it holds only the body. The dirty flag says the
// file lacks current top-level headers: header and body edits set it, and every read-out of the
// whole message then writes the headers from the fields and the body regenerated from the parts.
#pragma once

#include "hostlib/mail/mime_parts.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace lumox::mail {

struct BodyPlan;

class MailMessage {
public:
    // None when no temporary file can be made.
    static std::unique_ptr<MailMessage> Create();
    ~MailMessage();
    MailMessage(const MailMessage&) = delete;
    MailMessage& operator=(const MailMessage&) = delete;

    const HeaderFields& fields() const { return fields_; }
    // Sets a field (CR, LF and NUL stored as spaces, the subject as given) and the dirty flag.
    enum class Field { From, ReplyTo, To, Subject, Cc, Bcc, Date };
    void setField(Field field, std::string_view value);
    void setPriority(std::int64_t priority);
    bool dirty() const { return dirty_; }

    // The message file's length plus, while dirty, the header block that would be written.
    std::uint64_t size() const;

    bool load(const std::string& path);
    // The same for a message already in memory (one fetched from a server, say).
    bool loadText(std::string message);
    bool save(const std::string& path);
    std::optional<std::string> asText();

    // The decoded text and HTML bodies; none when absent or unreadable.
    std::optional<std::string> text() const;
    std::optional<std::string> html() const;
    // New bodies, their line breaks made CR LF, encoded quoted-printable.
    bool setText(std::string_view text);
    bool setHtml(std::string_view html);

    const std::vector<PartRecord>& attachments() const { return parts_.attachments; }
    const std::vector<PartRecord>& items() const { return parts_.items; }
    bool saveAttachment(std::size_t index, const std::string& path) const;
    bool saveItem(std::size_t index, const std::string& path) const;
    bool addAttachment(const std::string& path);
    // `contentId` is stored as one line.
    bool addItem(const std::string& path, std::string_view contentId);
    bool removeAttachment(std::size_t index);
    bool removeItem(std::size_t index);

private:
    explicit MailMessage(std::FILE* file) : file_(file) {}

    std::optional<std::string> readPart(const PartRecord& part) const;
    std::optional<std::string> decodedPart(const std::optional<PartRecord>& part) const;
    bool savePart(const PartRecord& part, const std::string& path) const;
    // Writes the body of `plan` (after the headers when `withHeaders`) to a new message file.
    bool rebuild(const BodyPlan& plan, bool withHeaders);
    // Brings the message file up to date with the headers when dirty.
    bool regenerate();

    std::FILE* file_;
    HeaderFields fields_;
    PartTable parts_;
    bool dirty_ = false;
};

} // namespace lumox::mail
