// new RecvMail(): `connect` opens a POP3 session (logging in when a username and a password are
// set); the other members send one command each on it. They block the calling thread; the
// handler onRecv(code, text) is called from inside them. Message numbers and line counts must be
// integers: anything else sends nothing. A failed connection, or a handler's false at a progress
// report, closes the session.
#include "hostlib/mail/recv_mail_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/strings/string_record.h"
#include "hostlib/mail/mail_class.h"
#include "hostlib/mail/mail_client.h"
#include "hostlib/mail/mail_message.h"
#include "hostlib/mail/pop3_session.h"

#include <array>

namespace lumox {
namespace {

using mail::MailClient;

// A fetched message (or TOP text) larger than this fails with a code 0 report: it is held in
// memory to be parsed, and a 32-bit process must not run out of memory on a server's say-so.
constexpr std::size_t kMaxMessage = 128u << 20;

struct RecvMailClient : MailClient {
    explicit RecvMailClient(Engine& e) : MailClient(e, 110) {}
    std::unique_ptr<mail::Pop3Session> session;

    void closeSession() {
        session.reset();
        link.reset();
    }
};

RecvMailClient& R(MethodCall& c) { return static_cast<RecvMailClient&>(c.self<MailClient>()); }

// Runs `body` on the open session, busy; false when there is none, a dialogue of this object is
// already running (its handler called this member), or the object went away. A broken or
// stopped session is closed afterwards.
template <typename Body>
bool OnSession(MethodCall& c, Body&& body) {
    RecvMailClient& self = R(c);
    if (!self.session || self.busy > 0) return false;
    if (!self.whileBusy([&] { body(*self.session); })) return false;
    if (self.session->broken() || self.session->stopped()) self.closeSession();
    return true;
}

// The optional message number: none given, or the integer; false for any other value.
bool OptionalNumber(MethodCall& c, std::int64_t i, std::optional<std::int64_t>& number) {
    const Value* v = c.arg(i);
    if (v == nullptr || v->tag == TAG_UNDEFINED) return true;
    number = c.integer(i);
    return number.has_value();
}

std::string WithNumber(const char* command, std::optional<std::int64_t> number) {
    return number ? std::string(command) + " " + std::to_string(*number) + "\r\n" : std::string(command) + "\r\n";
}

// The text of a "+OK" line after "+OK ".
std::string AfterOk(const std::string& line) { return line.size() > 4 ? line.substr(4) : std::string(); }

void Connect(MethodCall& c) {
    c.result = Value::Boolean(false);
    RecvMailClient& self = R(c);
    if (self.busy > 0) return;
    self.closeSession();
    bool opened = false;
    if (!self.whileBusy([&] {
            std::unique_ptr<mail::WinsockLink> link = self.connect("");
            if (!link) return;
            auto session = std::make_unique<mail::Pop3Session>(*link, self.report);
            opened = session->open(self.username, self.password);
            if (opened) {
                self.link = std::move(link);
                self.session = std::move(session);
            }
        }))
        return;
    c.result = Value::Boolean(opened);
}

void Stat(MethodCall& c) {
    std::optional<std::string> line;
    if (OnSession(c, [&](mail::Pop3Session& s) { line = s.simple("STAT\r\n"); }) && line)
        c.result = StringFromAnsi(c.engine, AfterOk(*line));
}

// list and uidl: without a number an array from the listing, with one the value of its line.
template <bool Sizes>
void Listing(MethodCall& c) {
    std::optional<std::int64_t> number;
    if (!OptionalNumber(c, 1, number)) return;
    const char* command = Sizes ? "LIST" : "UIDL";
    std::optional<std::string> reply;
    if (!OnSession(c, [&](mail::Pop3Session& s) {
            reply = number ? s.simple(WithNumber(command, number))
                           : s.multiLine(WithNumber(command, number), mail::kMaxPop3Listing, false);
        }) ||
        !reply)
        return;
    const auto entries = mail::ParseListing(number ? AfterOk(*reply) : *reply);
    auto value = [&](const std::string& text) {
        if (!Sizes) return StringFromAnsi(c.engine, text);
        const auto size = mail::ParseCount(text);
        return size ? Value::Integer(*size) : Value();
    };
    if (number) {
        if (!entries.empty()) c.result = value(entries.front().second);
        return;
    }
    ArrayRecord* array = NewArray(c.engine);
    c.result = Value::Array(array);
    for (const auto& [n, text] : entries) ArrayPut(c.engine, array, n - 1, value(text));
}

void Retr(MethodCall& c) {
    c.result = Value::Null();
    const auto number = c.integer(1);
    if (!number) return;
    std::optional<std::string> data;
    if (!OnSession(c, [&](mail::Pop3Session& s) { data = s.multiLine(WithNumber("RETR", number), kMaxMessage, true); }) ||
        !data)
        return;
    std::unique_ptr<mail::MailMessage> message = mail::MailMessage::Create();
    if (!message || !message->loadText(std::move(*data))) return;
    c.result = NewMailValue(c.engine, std::move(message));
}

void Top(MethodCall& c) {
    const auto number = c.integer(1);
    const auto lines = c.integer(2);
    if (!number || !lines) return;
    const std::string command = "TOP " + std::to_string(*number) + " " + std::to_string(*lines) + "\r\n";
    std::optional<std::string> data;
    if (OnSession(c, [&](mail::Pop3Session& s) { data = s.multiLine(command, kMaxMessage, true); }) && data)
        c.result = StringFromAnsi(c.engine, *data);
}

void Dele(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto number = c.integer(1);
    if (!number) return;
    std::optional<std::string> line;
    if (OnSession(c, [&](mail::Pop3Session& s) { line = s.simple(WithNumber("DELE", number)); }))
        c.result = Value::Boolean(line.has_value());
}

template <const char* Command>
void Simple(MethodCall& c) {
    c.result = Value::Boolean(false);
    std::optional<std::string> line;
    if (OnSession(c, [&](mail::Pop3Session& s) { line = s.simple(Command); }))
        c.result = Value::Boolean(line.has_value());
}
constexpr char kNoop[] = "NOOP\r\n";
constexpr char kRset[] = "RSET\r\n";

// QUIT ends the session whatever the answer: the server closes after it.
void Quit(MethodCall& c) {
    c.result = Value::Boolean(false);
    std::optional<std::string> line;
    if (!OnSession(c, [&](mail::Pop3Session& s) { line = s.simple("QUIT\r\n"); })) return;
    c.result = Value::Boolean(line.has_value());
    R(c).closeSession();
}

void Close(MethodCall& c) {
    if (R(c).busy == 0) R(c).closeSession();
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* instance = new RecvMailClient(engine);
    WrapInstance(engine, result, cls, static_cast<MailClient*>(instance));
    instance->self = result;
}

constexpr std::array kMembers{
    Property("server", mail::GetServer, mail::SetServer),
    Property("port", mail::GetPort, mail::SetPort),
    Property("username", mail::GetUsername, mail::SetUsername),
    Property("password", mail::GetPassword, mail::SetPassword),
    Property("onRecv", mail::GetHandler, mail::SetHandler),
    Method("connect", Connect),
    Method("stat", Stat),
    Method("list", Listing<true>),
    Method("uidl", Listing<false>),
    Method("retr", Retr),
    Method("top", Top),
    Method("dele", Dele),
    Method("noop", Simple<kNoop>),
    Method("rset", Simple<kRset>),
    Method("quit", Quit),
    Method("close", Close),
};

constexpr ClassDefinition kRecvMail{
    .name = "RecvMail",
    .text = "[object RecvMail]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = MailClient::Destroy,
    .mark = MailClient::Mark,
};

} // namespace

void RegisterRecvMailClass(Engine& engine) { BindClass(engine, kRecvMail); }

} // namespace lumox
