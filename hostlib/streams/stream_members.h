// The members StringStream and FileStream share, with the same byte layouts, written once over
// the stream type. A class looks a member up in its own table first, then in SharedMembers().
// Each member gets the open stream, the result (preset to undefined) and the arguments.
#pragma once

#include "engine/builtins/corelib/native_arguments.h"
#include "engine/strings/string_record.h"
#include "hostlib/streams/closable_instance.h"
#include "hostlib/streams/stream_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumox::streams {

template <typename Stream>
struct StreamCall {
    Engine& engine;
    NativeClass* cls;
    ClosableInstance<Stream>& self;
    Stream& s;
    Value& result;
    const Value* args;
    // A new StringStream object holding bytes (the result of `read`).
    Value (*newStringStream)(Engine& engine, NativeClass* cls, Bytes bytes);

    const Value* arg(int i) const { return ArgumentAt(args, i); }

    // The conversions may run script code that closes or deletes this very stream.
    void writeEach(void (*append)(Engine&, const Value&, Bytes&)) {
        Bytes bytes;
        const bool alive = self.whileBusy([&] {
            for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) append(engine, args[i], bytes);
        });
        if (alive && self.open() != nullptr) self.open()->write(bytes);
    }
    // write and writeLine; `streamContent` also takes StringStream objects as their content.
    void writeValues(bool lineEnd, const Bytes* (*streamContent)(const Value&)) {
        Bytes bytes;
        for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) {
            const Bytes* content = streamContent != nullptr ? streamContent(args[i]) : nullptr;
            if (content != nullptr) bytes.insert(bytes.end(), content->begin(), content->end());
            else AppendWriteBytes(args[i], bytes);
        }
        if (lineEnd) bytes.insert(bytes.end(), {'\r', '\n'});
        s.write(std::span<const std::uint8_t>(bytes));
    }
};

template <typename Stream>
struct StreamMember {
    std::string_view name;
    void (*run)(StreamCall<Stream>&);
};

template <typename Stream>
struct SharedStreamMembers {
    using Call = StreamCall<Stream>;

    static void Get(Call& c) { c.result = Value::Integer(c.s.get()); }
    static void GetShort(Call& c) { c.result = Value::Integer(c.s.getShort()); }
    static void GetLong(Call& c) { c.result = Value::Integer(c.s.getLong()); }
    static void GetFloat(Call& c) { c.result = Value::Number(c.s.getFloat()); }
    static void GetDouble(Call& c) { c.result = Value::Number(c.s.getDouble()); }
    static void Read(Call& c) {
        const Value* count = c.arg(1);
        if (count != nullptr && count->tag == TAG_INTEGER && count->as.integer > 0) {
            c.result = c.newStringStream(c.engine, c.cls, c.s.read(std::uint64_t(count->as.integer)));
        }
    }
    static void ReadLine(Call& c) { c.result = StringFromAnsi(c.engine, c.s.readLine()); }
    static void ReadString(Call& c) { c.result = StringFromAnsi(c.engine, c.s.readString()); }
    static void ReadUnicodeString(Call& c) { c.result = StringFromWide(c.engine, c.s.readUnicodeString()); }
    static void PutShort(Call& c) {
        if (const Value* v = c.arg(1); v != nullptr && v->tag == TAG_INTEGER) c.s.putShort(std::uint16_t(v->as.integer));
    }
    static void PutFloat(Call& c) {
        const Value* v = c.arg(1);
        if (v == nullptr) return;
        if (v->tag == TAG_INTEGER) c.s.putFloat(float(v->as.integer));
        else if (v->tag == TAG_DOUBLE) c.s.putFloat(float(v->as.real));
    }
    static void WriteString(Call& c) { c.writeEach(AppendAnsiString); }
    static void WriteUnicodeString(Call& c) { c.writeEach(AppendUnicodeString); }

    static constexpr std::array<StreamMember<Stream>, 13> kTable{{
        {"get", Get},
        {"getShort", GetShort},
        {"getLong", GetLong},
        {"getFloat", GetFloat},
        {"getDouble", GetDouble},
        {"read", Read},
        {"readLine", ReadLine},
        {"readString", ReadString},
        {"readUnicodeString", ReadUnicodeString},
        {"putShort", PutShort},
        {"putFloat", PutFloat},
        {"writeString", WriteString},
        {"writeUnicodeString", WriteUnicodeString},
    }};
};

// The class's own member of that name, else the shared one; null when neither has it.
template <typename Stream, std::size_t N>
auto FindStreamMember(const std::array<StreamMember<Stream>, N>& own, std::string_view name)
    -> void (*)(StreamCall<Stream>&) {
    const auto named = [name](const StreamMember<Stream>& m) { return m.name == name; };
    if (const auto found = std::find_if(own.begin(), own.end(), named); found != own.end()) return found->run;
    const auto& shared = SharedStreamMembers<Stream>::kTable;
    if (const auto found = std::find_if(shared.begin(), shared.end(), named); found != shared.end()) return found->run;
    return nullptr;
}

} // namespace lumox::streams
