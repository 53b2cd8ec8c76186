// new Mail() holds an empty message in a temporary file (null when none can be made). A field set
// converts its value to a string first, which may run script code that deletes this very Mail:
// the instance stays alive until the conversion ends, and the field is set only if it still is.
// Members that fail answer false (methods with effects) or undefined (read-outs).
#include "hostlib/mail/mail_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/closable_instance.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/mail/mail_message.h"

#include <array>
#include <memory>

namespace lumox {
namespace {

using mail::MailMessage;
using Instance = ClosableInstance<std::unique_ptr<MailMessage>>;

MailMessage& M(MethodCall& c) { return **c.self<Instance>().open(); }
MailMessage& M(PropertyCall& c) { return **c.self<Instance>().open(); }

void StringOrUndefined(Engine& engine, Value& cell, const std::optional<std::string>& text) {
    if (text) cell = StringFromAnsi(engine, *text);
}

template <std::optional<std::string> mail::HeaderFields::*Member>
void GetField(PropertyCall& c) {
    StringOrUndefined(c.engine, c.cell, M(c).fields().*Member);
}

template <MailMessage::Field Field>
void SetField(PropertyCall& c) {
    Instance& self = c.self<Instance>();
    std::string text;
    const Value value = c.cell;
    if (!self.whileBusy([&] { text = StringToAnsi(ToString(c.engine, value)); })) return;
    if (self.open() != nullptr) (*self.open())->setField(Field, text);
}

void Priority(PropertyCall& c) { c.cell = Value::Integer(M(c).fields().priority); }
void SetPriority(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) M(c).setPriority(c.cell.as.integer);
}
void Size(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(M(c).size())); }
void Text(PropertyCall& c) { StringOrUndefined(c.engine, c.cell, M(c).text()); }
void Html(PropertyCall& c) { StringOrUndefined(c.engine, c.cell, M(c).html()); }

// The body setters convert as the field setters do.
template <bool (MailMessage::*Setter)(std::string_view)>
void SetBody(PropertyCall& c) {
    Instance& self = c.self<Instance>();
    std::string text;
    const Value value = c.cell;
    if (!self.whileBusy([&] { text = StringToAnsi(ToString(c.engine, value)); })) return;
    if (self.open() != nullptr) ((**self.open()).*Setter)(text);
}
void AttachmentCount(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(M(c).attachments().size())); }
void ItemCount(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(M(c).items().size())); }

void Load(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto path = c.ansi(1)) c.result = Value::Boolean(M(c).load(*path));
}
void Save(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto path = c.ansi(1)) c.result = Value::Boolean(M(c).save(*path));
}
void AsText(MethodCall& c) { StringOrUndefined(c.engine, c.result, M(c).asText()); }

// The record at the index argument of a list; null for a bad or missing index.
const mail::PartRecord* RecordAt(MethodCall& c, const std::vector<mail::PartRecord>& list) {
    const auto index = c.integer(1);
    if (!index || *index < 0 || std::uint64_t(*index) >= list.size()) return nullptr;
    return &list[std::size_t(*index)];
}

void AttachmentName(MethodCall& c) {
    if (const auto* r = RecordAt(c, M(c).attachments())) c.result = StringFromAnsi(c.engine, r->name);
}
void AttachmentContentType(MethodCall& c) {
    if (const auto* r = RecordAt(c, M(c).attachments())) c.result = StringFromAnsi(c.engine, r->contentType);
}
void ItemName(MethodCall& c) {
    if (const auto* r = RecordAt(c, M(c).items())) c.result = StringFromAnsi(c.engine, r->name);
}
void ItemId(MethodCall& c) {
    if (const auto* r = RecordAt(c, M(c).items())) c.result = StringFromAnsi(c.engine, r->contentId);
}

template <bool (MailMessage::*SavePart)(std::size_t, const std::string&) const>
void SavePartTo(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto index = c.integer(1);
    const auto path = c.ansi(2);
    if (index && *index >= 0 && path) c.result = Value::Boolean((M(c).*SavePart)(std::size_t(*index), *path));
}
template <bool (MailMessage::*Remove)(std::size_t)>
void RemovePart(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto index = c.integer(1);
    if (index && *index >= 0) c.result = Value::Boolean((M(c).*Remove)(std::size_t(*index)));
}
void AddAttachment(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto path = c.ansi(1)) c.result = Value::Boolean(M(c).addAttachment(*path));
}
// "path*content-id": the path cannot hold '*', so the first one ends it.
void AddItem(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto text = c.ansi(1);
    if (!text) return;
    const std::size_t star = text->find('*');
    const std::string path = text->substr(0, star);
    const std::string id = star == std::string::npos ? std::string() : text->substr(star + 1);
    c.result = Value::Boolean(M(c).addItem(path, id));
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    std::unique_ptr<MailMessage> message = MailMessage::Create();
    if (!message) {
        result = Value::Null();
        return;
    }
    auto* instance = new Instance;
    instance->resource.emplace(std::move(message));
    WrapInstance(engine, result, cls, instance);
}

using Field = MailMessage::Field;
using mail::HeaderFields;
constexpr std::array kMembers{
    Property("from", GetField<&HeaderFields::from>, SetField<Field::From>),
    Property("replyTo", GetField<&HeaderFields::replyTo>, SetField<Field::ReplyTo>),
    Property("to", GetField<&HeaderFields::to>, SetField<Field::To>),
    Property("subject", GetField<&HeaderFields::subject>, SetField<Field::Subject>),
    Property("cc", GetField<&HeaderFields::cc>, SetField<Field::Cc>),
    Property("bcc", GetField<&HeaderFields::bcc>, SetField<Field::Bcc>),
    Property("date", GetField<&HeaderFields::date>, SetField<Field::Date>),
    Property("priority", Priority, SetPriority),
    Getter("size", Size),
    Property("text", Text, SetBody<&MailMessage::setText>),
    Property("html", Html, SetBody<&MailMessage::setHtml>),
    Getter("attachmentCount", AttachmentCount),
    Getter("htmlItemCount", ItemCount),
    Method("load", Load),
    Method("save", Save),
    Method("asText", AsText),
    Method("getAttachmentName", AttachmentName),
    Method("getAttachmentContentType", AttachmentContentType),
    Method("saveAttachment", SavePartTo<&MailMessage::saveAttachment>),
    Method("addAttachment", AddAttachment),
    Method("removeAttachment", RemovePart<&MailMessage::removeAttachment>),
    Method("getHtmlItemName", ItemName),
    Method("getHtmlItemID", ItemId),
    Method("saveHtmlItem", SavePartTo<&MailMessage::saveItem>),
    Method("addHtmlItem", AddItem),
    Method("removeHtmlItem", RemovePart<&MailMessage::removeItem>),
};

constexpr ClassDefinition kMail{
    .name = "Mail",
    .text = "[object Mail]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Instance::Destroy,
    .isLive = Instance::IsLive,
};

} // namespace

void RegisterMailClass(Engine& engine) { BindClass(engine, kMail); }

Value NewMailValue(Engine& engine, std::unique_ptr<MailMessage> message) {
    auto* instance = new Instance;
    instance->resource.emplace(std::move(message));
    return WrapNew(engine, kMail, instance);
}

MailMessage* MailOfValue(const Value& value) {
    auto* instance = InstanceOf<Instance>(value, kMail);
    return instance != nullptr && instance->open() != nullptr ? instance->open()->get() : nullptr;
}

} // namespace lumox
