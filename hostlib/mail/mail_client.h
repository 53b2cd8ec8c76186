// What SendMail and RecvMail objects share: the account properties, the handler with the
// object's own value as its `this`, and the connection. A member that runs a dialogue is busy
// while it does: the handler may drop the last reference to the object or end the engine, a
// destroy then only marks the instance, the dialogue stops at its next report, and the member
// frees the instance on its way out, touching nothing of the engine.
#pragma once

#include "engine/binding/class_binding.h"
#include "engine/value/value.h"
#include "hostlib/mail/mail_report.h"
#include "hostlib/mail/winsock_link.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lumox {

struct Engine;
struct NativeClass;

namespace mail {

struct MailClient {
    MailClient(Engine& e, std::int64_t defaultPort) : engine(&e), port(defaultPort) {}
    virtual ~MailClient() = default;

    Engine* engine;
    Value self;      // the object's value, set when wrapped
    Value handler;   // onSend or onRecv
    std::string server = "localhost";
    std::int64_t port;
    std::string username, password;
    std::unique_ptr<WinsockLink> link;  // the manual channel or the POP3 session
    int busy = 0;
    bool orphaned = false;
    // Reports to the handler; what the dialogues are given.
    MailReport report = [this](int code, std::string_view text) { return call(code, text); };

    // Runs `body` busy; false when the instance was destroyed meanwhile (it is then freed).
    template <typename Body>
    bool whileBusy(Body&& body) {
        ++busy;
        body();
        --busy;
        if (!orphaned) return true;
        if (busy == 0) delete this;
        return false;
    }

    // Connects a new link to server:port; none (after a code 0 report of `failure`, or the
    // system's words when `failure` is empty) when it cannot.
    std::unique_ptr<WinsockLink> connect(std::string_view failure);

    static void Destroy(NativeClass*, void* instance);
    static void Mark(Engine& engine, NativeClass*, void* instance);

private:
    // The handler's answer for code 3 (true without a handler), true for the other codes;
    // false whenever the object or its engine went away during the call.
    bool call(int code, std::string_view text);
};


// The properties both classes have (server, port, username, password, the handler).
void GetServer(PropertyCall& c);
void SetServer(PropertyCall& c);
void GetPort(PropertyCall& c);
void SetPort(PropertyCall& c);
void GetUsername(PropertyCall& c);
void SetUsername(PropertyCall& c);
void GetPassword(PropertyCall& c);
void SetPassword(PropertyCall& c);
void GetHandler(PropertyCall& c);
void SetHandler(PropertyCall& c);

} // namespace mail
} // namespace lumox
