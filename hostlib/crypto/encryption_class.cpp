// Every member first sets its result to null and answers with it when an argument is missing or
// is not a string (the file members answer false). Strings reach the primitives as ANSI bytes
// up to their first NUL.
#include "hostlib/crypto/encryption_class.h"

#include "engine/binding/class_binding.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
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

// With no text the result is left alone, so the null that Invoke stored stands; that is how a
// failed decode reaches the script.
void TextResult(Engine& engine, Value& result, const std::optional<std::string>& text) {
    if (text) result = StringFromAnsi(engine, crypto::untilNul(*text));
}

void BlowfishEncode(MethodCall& c) {
    if (auto a = StringArguments<2>(c.args)) TextResult(c.engine, c.result, crypto::blowfishEncode((*a)[0], (*a)[1], crypto::builtinDataKey()));
}
void BlowfishDecode(MethodCall& c) {
    if (auto a = StringArguments<2>(c.args)) TextResult(c.engine, c.result, crypto::blowfishDecode((*a)[0], (*a)[1], crypto::builtinDataKey()));
}
void DesEncode(MethodCall& c) {
    if (auto a = StringArguments<2>(c.args)) TextResult(c.engine, c.result, crypto::desEncode((*a)[0], (*a)[1]));
}
void DesDecode(MethodCall& c) {
    if (auto a = StringArguments<2>(c.args)) TextResult(c.engine, c.result, crypto::desDecode((*a)[0], (*a)[1]));
}
void Md5Text(MethodCall& c) {
    if (auto a = StringArguments<1>(c.args)) TextResult(c.engine, c.result, crypto::md5Text((*a)[0]));
}
void Md5File(MethodCall& c) {
    if (auto a = StringArguments<1>(c.args)) {
        if (auto digest = crypto::md5OfFile((*a)[0])) TextResult(c.engine, c.result, crypto::toHex(*digest));
    }
}

template <bool (*Cipher)(const crypto::Blowfish&, const std::string&, const std::string&)>
void FileCipher(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (auto a = StringArguments<3>(c.args)) {
        const crypto::Blowfish cipher(crypto::blowfishKeyFor((*a)[0], crypto::builtinDataKey()));
        c.result = Value::Boolean(Cipher(cipher, (*a)[1], (*a)[2]));
    }
}

constexpr Receiver kClassObject = Receiver::ClassObject;
constexpr std::array kMembers{
    Method("blowfishEncode", BlowfishEncode, kClassObject),
    Method("blowfishDecode", BlowfishDecode, kClassObject),
    Method("desEncode", DesEncode, kClassObject),
    Method("desDecode", DesDecode, kClassObject),
    Method("md5", Md5Text, kClassObject),
    Method("md5File", Md5File, kClassObject),
    Method("encFile", FileCipher<crypto::encipherFile>, kClassObject),
    Method("decFile", FileCipher<crypto::decipherFile>, kClassObject),
};

// new Encryption() and Encryption() both give the class object. Every member answers null when
// an argument is missing or is not a string (the file members answer false).
constexpr ClassDefinition kEncryption{
    .name = "Encryption",
    // The class's own spelling of its name, kept as scripts have always seen it.
    .text = "[object Encrpytion]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .defaultResult = DefaultResult::Null,
};

} // namespace

void RegisterEncryptionClass(Engine& engine) { BindClass(engine, kEncryption); }

// Only stores the function; the class is made when the entry is called.
void RegisterCryptoClasses(ClassRegistry& registry) { registry.entries[REG_ENCRYPTION] = RegisterEncryptionClass; }

} // namespace lumox
