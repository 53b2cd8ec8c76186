// The members StringStream and FileStream share, with the same byte layouts, written once over
// the stream type. A class binds them as its definition's shared members, after its own. Each
// member runs on a live instance (a ClosableInstance<Stream> whose stream is open); `NewStream`
// makes the StringStream object that `read` returns.
#pragma once

#include "engine/binding/class_binding.h"
#include "engine/binding/closable_instance.h"
#include "engine/strings/string_record.h"
#include "hostlib/streams/stream_values.h"

#include <array>
#include <cstdint>
#include <span>

namespace lumox::streams {

template <typename Stream>
ClosableInstance<Stream>& InstanceIn(MethodCall& c) {
    return c.self<ClosableInstance<Stream>>();
}
template <typename Stream>
Stream& StreamIn(MethodCall& c) {
    return *InstanceIn<Stream>(c).open();
}

// The values of the arguments appended one by one; the conversions may run script code that
// closes or deletes this very stream, so the bytes are written only when it is still open.
template <typename Stream>
void WriteEach(MethodCall& c, void (*append)(Engine&, const Value&, Bytes&)) {
    ClosableInstance<Stream>& self = InstanceIn<Stream>(c);
    Bytes bytes;
    const bool alive = self.whileBusy([&] {
        for (std::int64_t i = 1; i <= c.count(); ++i) append(c.engine, c.args[i], bytes);
    });
    if (alive && self.open() != nullptr) self.open()->write(bytes);
}

// write and writeLine; `streamContent` also takes byte objects as their content.
template <typename Stream>
void WriteValues(MethodCall& c, bool lineEnd, const Bytes* (*streamContent)(const Value&)) {
    Bytes bytes;
    for (std::int64_t i = 1; i <= c.count(); ++i) {
        const Bytes* content = streamContent != nullptr ? streamContent(c.args[i]) : nullptr;
        if (content != nullptr) bytes.insert(bytes.end(), content->begin(), content->end());
        else AppendWriteBytes(c.args[i], bytes);
    }
    if (lineEnd) bytes.insert(bytes.end(), {'\r', '\n'});
    StreamIn<Stream>(c).write(std::span<const std::uint8_t>(bytes));
}

template <typename Stream, Value (*NewStream)(MethodCall&, Bytes)>
struct SharedStreamMembers {
    static Stream& S(MethodCall& c) { return StreamIn<Stream>(c); }

    static void Get(MethodCall& c) { c.result = Value::Integer(S(c).get()); }
    static void GetShort(MethodCall& c) { c.result = Value::Integer(S(c).getShort()); }
    static void GetLong(MethodCall& c) { c.result = Value::Integer(S(c).getLong()); }
    static void GetFloat(MethodCall& c) { c.result = Value::Number(S(c).getFloat()); }
    static void GetDouble(MethodCall& c) { c.result = Value::Number(S(c).getDouble()); }
    static void Read(MethodCall& c) {
        if (const auto count = c.integer(1); count && *count > 0) {
            c.result = NewStream(c, S(c).read(std::uint64_t(*count)));
        }
    }
    static void ReadLine(MethodCall& c) { c.result = StringFromAnsi(c.engine, S(c).readLine()); }
    static void ReadString(MethodCall& c) { c.result = StringFromAnsi(c.engine, S(c).readString()); }
    static void ReadUnicodeString(MethodCall& c) { c.result = StringFromWide(c.engine, S(c).readUnicodeString()); }
    static void PutShort(MethodCall& c) {
        if (const auto v = c.integer(1)) S(c).putShort(std::uint16_t(*v));
    }
    static void PutFloat(MethodCall& c) {
        // An integer converts to float directly: through a double it could round twice.
        if (const auto i = c.integer(1)) S(c).putFloat(float(*i));
        else if (const Value* v = c.arg(1); v != nullptr && v->tag == TAG_DOUBLE) S(c).putFloat(float(v->as.real));
    }
    static void WriteString(MethodCall& c) { WriteEach<Stream>(c, AppendAnsiString); }
    static void WriteUnicodeString(MethodCall& c) { WriteEach<Stream>(c, AppendUnicodeString); }

    static constexpr std::array kTable{
        Method("get", Get),
        Method("getShort", GetShort),
        Method("getLong", GetLong),
        Method("getFloat", GetFloat),
        Method("getDouble", GetDouble),
        Method("read", Read),
        Method("readLine", ReadLine),
        Method("readString", ReadString),
        Method("readUnicodeString", ReadUnicodeString),
        Method("putShort", PutShort),
        Method("putFloat", PutFloat),
        Method("writeString", WriteString),
        Method("writeUnicodeString", WriteUnicodeString),
    };
};

// close: the stream is closed and the object answers only toString from now on.
template <typename Stream>
void CloseStream(MethodCall& c) {
    InstanceIn<Stream>(c).resource.reset();
}

} // namespace lumox::streams
