#include "hostlib/mail/mail_client.h"

#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/strings/string_record.h"
#include "hostlib/player/player_host.h"

namespace lumox::mail {
namespace {

MailClient& C(PropertyCall& c) { return c.self<MailClient>(); }

// Text properties take strings; other values leave them as they were.
void SetText(PropertyCall& c, std::string& field) {
    if (c.cell.tag == TAG_STRING) field = StringToAnsi(c.cell);
}

} // namespace

bool MailClient::call(int code, std::string_view text) {
    if (orphaned) return false;
    if (handler.tag != TAG_FUNCTION) return true;
    Engine& e = *engine;
    // Copies: the handler may replace itself while it runs.
    const Value function = handler;
    const Value thisValue = self;
    bool answer = false;
    ++busy;
    const EventOutcome outcome = RunPlayerEvent(e, [&] {
        const Value cells[3] = {Value::Integer(2), Value::Integer(code), StringFromAnsi(e, text)};
        const int ran = CallValue(e, &thisValue, function, 3, cells);
        answer = ran == 1 && ToBoolean(e.lastResult);
        return ran;
    });
    --busy;
    if (outcome == EventOutcome::EngineEnded || orphaned) return false;
    return code == kReportProgress ? answer : true;
}

std::unique_ptr<WinsockLink> MailClient::connect(std::string_view failure) {
    auto next = std::make_unique<WinsockLink>();
    const bool portOk = port > 0 && port <= 0xFFFF;
    if (portOk && !server.empty() && next->connect(server, static_cast<unsigned short>(port))) return next;
    report(kReportFailure, failure.empty() ? (portOk ? next->lastError() : "the port is not 1 to 65535") : failure);
    return nullptr;
}

void MailClient::Destroy(NativeClass*, void* instance) {
    auto* self = static_cast<MailClient*>(instance);
    if (self == nullptr) return;
    if (self->busy > 0) {
        self->orphaned = true;
        return;
    }
    delete self;
}

void MailClient::Mark(Engine& engine, NativeClass*, void* instance) {
    MarkValue(engine, static_cast<MailClient*>(instance)->handler);
}

void GetServer(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, C(c).server); }
void SetServer(PropertyCall& c) { SetText(c, C(c).server); }
void GetPort(PropertyCall& c) { c.cell = Value::Integer(C(c).port); }
void SetPort(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) C(c).port = c.cell.as.integer;
}
void GetUsername(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, C(c).username); }
void SetUsername(PropertyCall& c) { SetText(c, C(c).username); }
void GetPassword(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, C(c).password); }
void SetPassword(PropertyCall& c) { SetText(c, C(c).password); }
void GetHandler(PropertyCall& c) { c.cell = C(c).handler; }
void SetHandler(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION || c.cell.tag == TAG_NULL || c.cell.tag == TAG_UNDEFINED)
        C(c).handler = c.cell.tag == TAG_FUNCTION ? c.cell : Value();
}

} // namespace lumox::mail
