// new SendMail(): `send` runs a whole SMTP transaction on a connection of its own; `connect`,
// `command`, `write` and `close` work a manual channel that sends what the script gives. Both
// block the calling thread; the handler onSend(code, text) is called from inside them.
#include "hostlib/mail/send_mail_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/strings/string_record.h"
#include "hostlib/mail/mail_class.h"
#include "hostlib/mail/mail_client.h"
#include "hostlib/mail/mail_message.h"
#include "hostlib/mail/smtp_dialogue.h"

#include <array>

namespace lumox {
namespace {

using mail::MailClient;

struct SendMailClient : MailClient {
    explicit SendMailClient(Engine& e) : MailClient(e, 25) {}
    std::unique_ptr<mail::SmtpDialogue> channel;  // reads the manual channel's replies

    void closeChannel() {
        channel.reset();
        link.reset();
    }
};

SendMailClient& S(MethodCall& c) { return static_cast<SendMailClient&>(c.self<MailClient>()); }

// The channel members refuse while a dialogue of this object runs: its handler must not close
// or replace the connection the dialogue is using.
bool ChannelFree(MethodCall& c) { return S(c).busy == 0; }

void Send(MethodCall& c) {
    c.result = Value::Boolean(false);
    const Value* argument = c.arg(1);
    mail::MailMessage* message = argument != nullptr ? MailOfValue(*argument) : nullptr;
    if (message == nullptr) return;
    const mail::HeaderFields& fields = message->fields();
    if (!fields.from || fields.from->empty() || !fields.to || fields.to->empty()) return;
    // Copies: the handler may change or drop the Mail while the dialogue runs.
    const mail::SmtpEnvelope envelope{*fields.from, *fields.to, fields.cc.value_or(""), fields.bcc.value_or("")};
    const std::optional<std::string> text = message->asText();
    if (!text) return;
    SendMailClient& self = S(c);
    const mail::SmtpLogin login{self.username, self.password};
    bool sent = false;
    if (!self.whileBusy([&] {
            std::unique_ptr<mail::WinsockLink> link = self.connect("can't connect to the smtp server");
            if (!link) return;
            mail::SmtpDialogue dialogue(*link, self.report);
            sent = dialogue.send(mail::LocalHostName(), login, envelope, *text);
        }))
        return;
    c.result = Value::Boolean(sent);
}

void Connect(MethodCall& c) {
    c.result = Value::Boolean(false);
    SendMailClient& self = S(c);
    if (!ChannelFree(c)) return;
    self.closeChannel();
    std::unique_ptr<mail::WinsockLink> link;
    if (!self.whileBusy([&] { link = self.connect("can't connect to the smtp server"); })) return;
    if (!link) return;
    self.link = std::move(link);
    self.channel = std::make_unique<mail::SmtpDialogue>(*self.link, self.report);
    c.result = Value::Boolean(true);
}

// Sends the text as given (no line end added) and reads the reply.
void Command(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto text = c.ansi(1);
    SendMailClient& self = S(c);
    if (!text || !self.channel || !ChannelFree(c)) return;
    std::optional<std::string> reply;
    if (!self.whileBusy([&] { reply = self.channel->command(*text); })) return;
    if (reply) c.result = StringFromAnsi(c.engine, *reply);
}

void Write(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto text = c.ansi(1);
    SendMailClient& self = S(c);
    if (text && self.link && ChannelFree(c)) c.result = Value::Boolean(self.link->sendAll(*text));
}

void Close(MethodCall& c) {
    if (ChannelFree(c)) S(c).closeChannel();
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* instance = new SendMailClient(engine);
    WrapInstance(engine, result, cls, static_cast<MailClient*>(instance));
    instance->self = result;
}

constexpr std::array kMembers{
    Property("server", mail::GetServer, mail::SetServer),
    Property("port", mail::GetPort, mail::SetPort),
    Property("username", mail::GetUsername, mail::SetUsername),
    Property("password", mail::GetPassword, mail::SetPassword),
    Property("onSend", mail::GetHandler, mail::SetHandler),
    Method("send", Send),
    Method("connect", Connect),
    Method("command", Command),
    Method("write", Write),
    Method("close", Close),
};

constexpr ClassDefinition kSendMail{
    .name = "SendMail",
    .text = "[object SendMail]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = MailClient::Destroy,
    .mark = MailClient::Mark,
};

} // namespace

void RegisterSendMailClass(Engine& engine) { BindClass(engine, kSendMail); }

} // namespace lumox
