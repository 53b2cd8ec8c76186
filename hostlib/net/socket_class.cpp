// A Socket object owns one SocketInstance: the asynchronous socket, the six handler cells and the
// object's own value (the handlers' `this`). Handlers run through RunPlayerEvent. While an event
// or a member that may run script code is in progress the instance is busy: a destroy then only
// closes the socket, and the event or member frees the instance on its way out, touching nothing
// of the engine (which may be gone). No member raises a script error.
#include "hostlib/net/socket_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/sockets/async_socket.h"
#include "hostlib/player/player_host.h"
#include "hostlib/streams/string_stream.h"
#include "hostlib/streams/string_stream_class.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lumox {
namespace {

// The largest buffer a receive allocates, whatever count the script asks for: recv may always
// give fewer bytes than asked, so the result keeps its meaning.
constexpr std::int64_t kReceiveCap = 1 << 20;

enum Handler { OnAccept, OnClose, OnConnect, OnSend, OnReceive, OnOOBData, kHandlerCount };

struct SocketInstance;

class ScriptSocket : public framework::AsyncSocket {
public:
    explicit ScriptSocket(SocketInstance& owner) : owner_(owner) {}
    void onAccept(int error) override;
    void onClose(int error) override;
    void onConnect(int error) override;
    void onSend(int error) override;
    void onReceive(int error) override;
    void onOutOfBandData(int error) override;

private:
    SocketInstance& owner_;
};

struct SocketInstance {
    explicit SocketInstance(Engine& e) : engine(&e) {}

    Engine* engine;
    Value self;                              // the object's value, set when wrapped
    std::array<Value, kHandlerCount> handlers;
    ScriptSocket socket{*this};
    int busy = 0;
    bool orphaned = false;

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

    void fire(Handler which, int error) {
        const Value handler = handlers[which];
        if (handler.tag != TAG_FUNCTION) return;
        Engine& e = *engine;
        const Value thisValue = self;
        whileBusy([&] {
            const Value cells[2] = {Value::Integer(1), Value::Integer(error)};
            // After the call the engine may be gone (EngineEnded): nothing of it is touched.
            RunPlayerEvent(e, [&] { return CallValue(e, &thisValue, handler, 2, cells); });
        });
    }
};

void ScriptSocket::onAccept(int error) { owner_.fire(OnAccept, error); }
void ScriptSocket::onClose(int error) { owner_.fire(OnClose, error); }
void ScriptSocket::onConnect(int error) { owner_.fire(OnConnect, error); }
void ScriptSocket::onSend(int error) { owner_.fire(OnSend, error); }
void ScriptSocket::onReceive(int error) { owner_.fire(OnReceive, error); }
void ScriptSocket::onOutOfBandData(int error) { owner_.fire(OnOOBData, error); }

SocketInstance& S(MethodCall& c) { return c.self<SocketInstance>(); }
SOCKET H(MethodCall& c) { return S(c).socket.handle(); }

std::int64_t IntegerOr(MethodCall& c, std::int64_t i, std::int64_t fallback) {
    return c.integer(i).value_or(fallback);
}
unsigned short Port(std::int64_t value) { return static_cast<unsigned short>(value & 0xFFFF); }

// An address argument that may be any value converted to a string (which may run script code):
// none for a missing or undefined argument. False when the instance went away meanwhile.
bool AddressArgument(MethodCall& c, std::int64_t i, std::optional<std::string>& address) {
    const Value* v = c.arg(i);
    if (v == nullptr || v->tag == TAG_UNDEFINED) return true;
    if (auto text = c.ansi(i)) {
        address = std::move(text);
        return true;
    }
    const Value value = *v;
    return S(c).whileBusy([&] { address = StringToAnsi(ToString(c.engine, value)); });
}

const char* OrNull(const std::optional<std::string>& text) { return text && !text->empty() ? text->c_str() : nullptr; }

Value AddressObject(Engine& engine, const sockaddr_in& address) {
    ScriptObject* object = NewObject(engine);
    ObjectPut(engine, object, Intern(engine, "address"), StringFromAnsi(engine, inet_ntoa(address.sin_addr)));
    ObjectPut(engine, object, Intern(engine, "port"), Value::Integer(ntohs(address.sin_port)));
    return Value::Object(object);
}

// The stream and count of receive, receiveFrom, send and sendTo; none when either is wrong.
struct Transfer {
    streams::StringStream* stream;
    std::int64_t count;
};
std::optional<Transfer> TransferArguments(MethodCall& c) {
    const Value* v = c.arg(1);
    streams::StringStream* stream = v != nullptr ? OpenStringStream(*v) : nullptr;
    const auto count = c.integer(2);
    if (stream == nullptr || !count || *count <= 0) return std::nullopt;
    return Transfer{stream, *count};
}

void Create(MethodCall& c) {
    const auto port = IntegerOr(c, 1, 0);
    const auto type = IntegerOr(c, 2, SOCK_STREAM);
    const auto events = IntegerOr(c, 3, framework::AsyncSocket::kAllEvents);
    std::optional<std::string> address;
    if (!AddressArgument(c, 4, address)) return;
    c.result = Value::Boolean(
        S(c).socket.create(Port(port), static_cast<int>(type), static_cast<long>(events), OrNull(address)));
}

void Bind(MethodCall& c) {
    const auto port = IntegerOr(c, 1, 0);
    std::optional<std::string> address;
    if (!AddressArgument(c, 2, address)) return;
    c.result = Value::Boolean(S(c).socket.bind(Port(port), OrNull(address)));
}

void Listen(MethodCall& c) { c.result = Value::Boolean(S(c).socket.listen(static_cast<int>(IntegerOr(c, 1, 5)))); }

void Accept(MethodCall& c);

void Connect(MethodCall& c) {
    const auto address = c.ansi(1);
    const auto port = c.integer(2);
    if (!address || address->empty() || !port) {
        c.result = Value::Boolean(false);
        return;
    }
    c.result = Value::Boolean(S(c).socket.connect(address->c_str(), Port(*port)));
}

void AsyncSelect(MethodCall& c) {
    const auto events = c.integer(1);
    c.result = Value::Boolean(!events || S(c).socket.asyncSelect(static_cast<long>(*events)));
}

void Close(MethodCall& c) { S(c).socket.close(); }

void ShutDown(MethodCall& c) {
    c.result = Value::Boolean(shutdown(H(c), static_cast<int>(IntegerOr(c, 1, SD_SEND))) == 0);
}

template <int (*Query)(SOCKET, sockaddr*, int*)>
void Name(MethodCall& c) {
    sockaddr_in address{};
    int length = sizeof address;
    if (Query(H(c), reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET)
        c.result = AddressObject(c.engine, address);
}
int PeerName(SOCKET s, sockaddr* a, int* n) { return getpeername(s, a, n); }
int SockName(SOCKET s, sockaddr* a, int* n) { return getsockname(s, a, n); }

void GetSockOpt(MethodCall& c) {
    std::int32_t value = 0;
    int length = sizeof value;
    if (getsockopt(H(c), static_cast<int>(IntegerOr(c, 2, SOL_SOCKET)), static_cast<int>(IntegerOr(c, 1, 0)),
                   reinterpret_cast<char*>(&value), &length) != 0)
        value = 0;
    c.result = Value::Integer(value);
}

void SetSockOpt(MethodCall& c) {
    const auto value = static_cast<std::int32_t>(IntegerOr(c, 2, 0));
    c.result = Value::Boolean(setsockopt(H(c), static_cast<int>(IntegerOr(c, 3, SOL_SOCKET)),
                                         static_cast<int>(IntegerOr(c, 1, 0)),
                                         reinterpret_cast<const char*>(&value), sizeof value) == 0);
}

void Ioctl(MethodCall& c) {
    auto argument = static_cast<u_long>(IntegerOr(c, 2, 0));
    ioctlsocket(H(c), static_cast<long>(IntegerOr(c, 1, 0)), &argument);
    c.result = Value::Integer(static_cast<std::int64_t>(argument));
}

// Receives into a capped buffer and writes what came at the stream's write position.
int ReceiveInto(MethodCall& c, const Transfer& t, int flags, sockaddr_in* from) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min(t.count, kReceiveCap)));
    int fromLength = sizeof(sockaddr_in);
    const int r = from ? recvfrom(H(c), buffer.data(), static_cast<int>(buffer.size()), flags,
                                  reinterpret_cast<sockaddr*>(from), &fromLength)
                       : recv(H(c), buffer.data(), static_cast<int>(buffer.size()), flags);
    if (r > 0) t.stream->write(std::string_view(buffer.data(), static_cast<std::size_t>(r)));
    return r;
}

void Receive(MethodCall& c) {
    const auto t = TransferArguments(c);
    if (!t) return;
    c.result = Value::Integer(ReceiveInto(c, *t, static_cast<int>(IntegerOr(c, 3, 0)), nullptr));
}

void ReceiveFrom(MethodCall& c) {
    const auto t = TransferArguments(c);
    if (!t) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    const int r = ReceiveInto(c, *t, static_cast<int>(IntegerOr(c, 3, 0)), &from);
    Value object = AddressObject(c.engine, from);
    ObjectPut(c.engine, object.as.object, Intern(c.engine, "length"), Value::Integer(r));
    c.result = object;
}

// The bytes from the read position (at most count); the read position then ends just after the
// bytes the socket took, so the next send starts with the rest.
template <typename SendBytes>
void SendFrom(MethodCall& c, const Transfer& t, SendBytes&& sendBytes) {
    const std::size_t start = t.stream->readPosition();
    if (t.stream->length() <= start) return;
    // The bytes are handed to the socket where they lie (a stream opened without STREAM_IN reads
    // none); a large stream is not copied at every call.
    const bool readable = (t.stream->mode() & streams::STREAM_IN) != 0;
    const auto n = readable ? std::min<std::uint64_t>({static_cast<std::uint64_t>(t.count),
                                                       t.stream->length() - start, 0x7FFFFFFF})
                            : 0;
    const int r = sendBytes(reinterpret_cast<const char*>(t.stream->content().data() + start), static_cast<int>(n));
    t.stream->setReadPosition(static_cast<std::int64_t>(start) + std::max(r, 0));
    c.result = Value::Integer(r);
}

void Send(MethodCall& c) {
    const auto t = TransferArguments(c);
    if (!t) return;
    const int flags = static_cast<int>(IntegerOr(c, 3, 0));
    SendFrom(c, *t, [&](const char* data, int size) { return send(H(c), data, size, flags); });
}

void SendTo(MethodCall& c) {
    const auto t = TransferArguments(c);
    const auto port = c.integer(3);
    const auto address = c.ansi(4);
    if (!t || !port || !address || address->empty()) return;
    const int flags = static_cast<int>(IntegerOr(c, 5, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(Port(*port));
    to.sin_addr.s_addr = inet_addr(address->c_str());
    if (to.sin_addr.s_addr == INADDR_NONE && *address != "255.255.255.255") {
        const hostent* entry = gethostbyname(address->c_str());
        if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list[0] == nullptr) {
            c.result = Value::Integer(SOCKET_ERROR);
            return;
        }
        to.sin_addr = *reinterpret_cast<const in_addr*>(entry->h_addr_list[0]);
    }
    SendFrom(c, *t, [&](const char* data, int size) {
        return sendto(H(c), data, size, flags, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    });
}

template <typename Swap>
void ByteOrder(MethodCall& c, Swap swap) {
    if (const auto v = c.truncated(1)) c.result = Value::Integer(swap(static_cast<std::uint64_t>(*v)));
}
void Htonl(MethodCall& c) { ByteOrder(c, [](std::uint64_t v) -> std::int64_t { return htonl(static_cast<u_long>(v)); }); }
void Ntohl(MethodCall& c) { ByteOrder(c, [](std::uint64_t v) -> std::int64_t { return ntohl(static_cast<u_long>(v)); }); }
void Htons(MethodCall& c) { ByteOrder(c, [](std::uint64_t v) -> std::int64_t { return htons(static_cast<u_short>(v)); }); }
void Ntohs(MethodCall& c) { ByteOrder(c, [](std::uint64_t v) -> std::int64_t { return ntohs(static_cast<u_short>(v)); }); }

void Error(PropertyCall& c) { c.cell = Value::Integer(WSAGetLastError()); }

template <Handler which>
void GetHandler(PropertyCall& c) {
    c.cell = c.self<SocketInstance>().handlers[which];
}
template <Handler which>
void SetHandler(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION) c.self<SocketInstance>().handlers[which] = c.cell;
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* instance = new SocketInstance(engine);
    WrapInstance(engine, result, cls, instance);
    instance->self = result;
}

void Destroy(NativeClass*, void* instance) {
    auto* self = static_cast<SocketInstance*>(instance);
    if (self == nullptr) return;
    if (self->busy > 0) {
        self->socket.close();
        self->orphaned = true;
        return;
    }
    delete self;
}

// The handlers live as long as the socket; the object's own value is marked by whoever reaches it.
void Mark(Engine& engine, NativeClass*, void* instance) {
    for (const Value& handler : static_cast<SocketInstance*>(instance)->handlers) MarkValue(engine, handler);
}

constexpr std::array kMembers{
    Method("create", Create),
    Method("bind", Bind),
    Method("listen", Listen),
    Method("accept", Accept),
    Method("connect", Connect),
    Method("asyncSelect", AsyncSelect),
    Method("close", Close),
    Method("shutDown", ShutDown),
    Method("getPeerName", Name<PeerName>),
    Method("getSockName", Name<SockName>),
    Method("getSockOpt", GetSockOpt),
    Method("setSockOpt", SetSockOpt),
    Method("ioctl", Ioctl),
    Method("receive", Receive),
    Method("receiveFrom", ReceiveFrom),
    Method("send", Send),
    Method("sendTo", SendTo),
    Method("htonl", Htonl, Receiver::Both),
    Method("htons", Htons, Receiver::Both),
    Method("ntohl", Ntohl, Receiver::Both),
    Method("ntohs", Ntohs, Receiver::Both),
    Getter("error", Error, Receiver::Both),
    Property("onAccept", GetHandler<OnAccept>, SetHandler<OnAccept>),
    Property("onClose", GetHandler<OnClose>, SetHandler<OnClose>),
    Property("onConnect", GetHandler<OnConnect>, SetHandler<OnConnect>),
    Property("onSend", GetHandler<OnSend>, SetHandler<OnSend>),
    Property("onReceive", GetHandler<OnReceive>, SetHandler<OnReceive>),
    Property("onOOBData", GetHandler<OnOOBData>, SetHandler<OnOOBData>),
};

constexpr std::array kConstants{
    GlobalConstant{"$FD_READ", FD_READ},       GlobalConstant{"$FD_WRITE", FD_WRITE},
    GlobalConstant{"$FD_OOB", FD_OOB},         GlobalConstant{"$FD_ACCEPT", FD_ACCEPT},
    GlobalConstant{"$FD_CONNECT", FD_CONNECT}, GlobalConstant{"$FD_CLOSE", FD_CLOSE},
    GlobalConstant{"$SOCK_STREAM", SOCK_STREAM}, GlobalConstant{"$SOCK_DGRAM", SOCK_DGRAM},
};

constexpr ClassDefinition kSocket{
    .name = "Socket",
    .text = "[object Socket]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
    .constants = kConstants,
};

void Accept(MethodCall& c) {
    auto* accepted = new SocketInstance(c.engine);
    if (!S(c).socket.accept(accepted->socket)) {
        delete accepted;
        return;
    }
    c.result = WrapNew(c.engine, kSocket, accepted);
    if (c.result.tag == TAG_NATIVE) accepted->self = c.result;
}

} // namespace

void RegisterSocketClass(Engine& engine) { BindClass(engine, kSocket); }

} // namespace lumox
