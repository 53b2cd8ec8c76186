// Every member first sets its result to null and answers with it when an argument is missing or
// is not a string (the file members answer false). Strings reach the primitives as ANSI bytes
// up to their first NUL.
#include "hostlib/crypto/encryption_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/crypto/blowfish.h"
#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/file_cipher.h"
#include "hostlib/crypto/key_derivation.h"
#include "hostlib/crypto/md5.h"
#include "hostlib/crypto/text_cipher.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumox {
namespace {

// The class's own spelling of its name, kept as scripts have always seen it.
constexpr std::string_view kEncryptionText = "[object Encrpytion]";

// The arguments as ANSI texts cut at their first NUL; none when fewer than `count` were given or
// one of them is not a string.
template <std::size_t N>
std::optional<std::array<std::string, N>> StringArguments(const Value* args) {
    // args[0] holds the argument count and the arguments start at args[1], so the count is checked
    // before any of them is read. Extra arguments are ignored.
    if (args[0].as.integer < static_cast<std::int64_t>(N)) return std::nullopt;
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i) {
        if (args[1 + i].tag != TAG_STRING) return std::nullopt;
        std::string text = StringToAnsi(args[1 + i]);
        // Without a NUL, find gives npos and substr keeps the whole text.
        texts[i] = text.substr(0, text.find('\0'));
    }
    return texts;
}

using Member = void (*)(Engine& engine, Value& result, const Value* args);

// With no text the result is left alone, so the null that Invoke stored stands; that is how a
// failed decode reaches the script.
void TextResult(Engine& engine, Value& result, const std::optional<std::string>& text) {
    if (text) result = StringFromAnsi(engine, crypto::untilNul(*text));
}

void BlowfishEncode(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<2>(args)) TextResult(engine, result, crypto::blowfishEncode((*a)[0], (*a)[1], crypto::builtinDataKey()));
}
void BlowfishDecode(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<2>(args)) TextResult(engine, result, crypto::blowfishDecode((*a)[0], (*a)[1], crypto::builtinDataKey()));
}
// Unlike the Blowfish pair, the DES pair passes on only the two script arguments and no built-in
// data key.
void DesEncode(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<2>(args)) TextResult(engine, result, crypto::desEncode((*a)[0], (*a)[1]));
}
void DesDecode(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<2>(args)) TextResult(engine, result, crypto::desDecode((*a)[0], (*a)[1]));
}
void Md5Text(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<1>(args)) TextResult(engine, result, crypto::md5Text((*a)[0]));
}
// Two failures end in null here: a bad argument, and a path for which md5OfFile gives no digest.
void Md5File(Engine& engine, Value& result, const Value* args) {
    if (auto a = StringArguments<1>(args)) {
        if (auto digest = crypto::md5OfFile((*a)[0])) TextResult(engine, result, crypto::toHex(*digest));
    }
}

// encFile and decFile differ only in the function given as Cipher, so one template serves both.
// The arguments are passphrase, source path and destination path.
template <bool (*Cipher)(const crypto::Blowfish&, const std::string&, const std::string&)>
void FileCipher(Engine&, Value& result, const Value* args) {
    // Replaces the null set by Invoke, so bad arguments and a failed cipher both answer false.
    result = Value::Boolean(false);
    if (auto a = StringArguments<3>(args)) {
        const crypto::Blowfish cipher(crypto::blowfishKeyFor((*a)[0], crypto::builtinDataKey()));
        result = Value::Boolean(Cipher(cipher, (*a)[1], (*a)[2]));
    }
}

struct NamedMember {
    std::string_view name;
    Member member;
};

// Names are matched exactly, case included. Each FileCipher instance is an ordinary function with
// the Member signature, so it sits in the table like the others.
constexpr std::array kMembers{
    NamedMember{"blowfishEncode", BlowfishEncode},
    NamedMember{"blowfishDecode", BlowfishDecode},
    NamedMember{"desEncode", DesEncode},
    NamedMember{"desDecode", DesDecode},
    NamedMember{"md5", Md5Text},
    NamedMember{"md5File", Md5File},
    NamedMember{"encFile", FileCipher<crypto::encipherFile>},
    NamedMember{"decFile", FileCipher<crypto::decipherFile>},
};

// Returns 1 when the member was answered and 0 when the name is unknown, in which case result is
// untouched. toString is recognised by its symbol id before the table is searched, and it looks at
// no arguments.
int Invoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value* args) {
    const std::string_view name = SymbolName(engine, method);
    if (method == engine.idToString) {
        result = StringFromAnsi(engine, kEncryptionText);
        return 1;
    }
    const auto found = std::find_if(kMembers.begin(), kMembers.end(),
                                    [name](const NamedMember& m) { return m.name == name; });
    if (found == kMembers.end()) return 0;
    // Null must be in place before the member runs, since the text members write result only on
    // success.
    result = Value::Null();
    found->member(engine, result, args);
    return 1;
}

// new Encryption() and Encryption() both give the class object.
void ClassObject(Engine& engine, NativeClass* cls, Value*, Value& result) { WrapInstance(engine, result, cls, nullptr); }
// The call hook takes result before args and the construct hook after them, hence this adapter;
// the instance pointer is dropped.
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { ClassObject(engine, cls, args, result); }

} // namespace

void RegisterEncryptionClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->construct = ClassObject;
    cls->call = CallClass;
    BindClassObject(engine, "Encryption", cls);
}

// Only stores the function; the class is made when the entry is called.
void RegisterCryptoClasses(ClassRegistry& registry) { registry.entries[REG_ENCRYPTION] = RegisterEncryptionClass; }

} // namespace lumox
