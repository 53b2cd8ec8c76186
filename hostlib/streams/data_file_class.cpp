// The enciphered forms go through a temporary file in the user's temporary folder: saveAndEnc
// saves into it and enciphers it into the destination, loadAndDec deciphers the source into it
// and loads it. The temporary file is removed in every case; a failed load never writes to the
// source.
#include "hostlib/streams/data_file_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/corelib/native_arguments.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/crypto/blowfish.h"
#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/file_cipher.h"
#include "hostlib/crypto/key_derivation.h"
#include "hostlib/streams/byte_file.h"
#include "hostlib/streams/data_file_format.h"
#include "hostlib/streams/package_key.h"
#include "hostlib/streams/stream_values.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lumox {
namespace {

// What toString answers.
constexpr std::string_view kClassText = "[object DataFile]";
// A profile file DataFile reads back whole: larger deciphered files are refused.
constexpr std::size_t kLargestProfile = 64u << 20;

// An empty file of a fresh name in the temporary folder, removed when this goes.
class TemporaryFile {
public:
    // With 0 as its number, GetTempFileNameA picks an unused name and also creates the file, which
    // reserves the name. If either call fails, path_ stays empty and made() is false.
    TemporaryFile() {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        // The result is 0 on failure and the size needed when the buffer is too small, so only a
        // value between these means that folder was filled.
        const DWORD n = GetTempPathA(MAX_PATH, folder);
        if (n > 0 && n < MAX_PATH && GetTempFileNameA(folder, "ldf", 0, name) != 0) path_ = name;
    }
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    // A copy would delete the file while the other object still uses it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The first script argument as an ANSI path; nullopt when it is absent or not a string, as other
// values are not converted.
std::optional<std::string> PathArgument(const Value* args) {
    const Value* path = ArgumentAt(args, 1);
    if (path == nullptr || path->tag != TAG_STRING) return std::nullopt;
    return StringToAnsi(*path);
}

// save and saveAndEnc: a path and at least one name, all strings.
std::optional<std::vector<std::string>> SaveArguments(const Value* args) {
    // Script arguments sit at args[1] to args[count]. In the result the path comes first, at index
    // 0, and the names follow.
    const std::int64_t count = ArgumentCount(args);
    if (count < 2) return std::nullopt;
    std::vector<std::string> texts;
    for (std::int64_t i = 1; i <= count; ++i) {
        // One argument that is not a string refuses the whole call.
        if (args[i].tag != TAG_STRING) return std::nullopt;
        texts.push_back(StringToAnsi(args[i]));
    }
    return texts;
}

// A folder of that name does not count as a file.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The cipher of the enciphered forms, keyed from the current package key and the built-in data
// key. Without a package key there is none, and saveAndEnc then does nothing while loadAndDec
// gives false.
std::optional<crypto::Blowfish> PackageCipher() {
    const std::string key = CurrentPackageKey();
    if (key.empty()) return std::nullopt;
    return crypto::Blowfish(crypto::blowfishKeyFor(key, crypto::builtinDataKey()));
}

// The result tells only that the file was there; how LoadGlobals fared with it is not reported.
bool Load(Engine& engine, const std::string& path) {
    if (!FileExists(path)) return false;
    streams::LoadGlobals(engine, path);
    return true;
}

void Save(Engine& engine, const std::vector<std::string>& arguments) {
    streams::SaveGlobals(engine, arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

// Takes the arguments by value because it puts the temporary path in place of the destination, so
// that Save finds the layout it expects.
void SaveAndEncipher(Engine& engine, std::vector<std::string> arguments) {
    const std::optional<crypto::Blowfish> cipher = PackageCipher();
    TemporaryFile plain;
    // Checked before anything is saved, so without a key or a temporary file the destination stays
    // as it was.
    if (!cipher || !plain.made()) return;
    const std::string destination = arguments[0];
    arguments[0] = plain.path();
    Save(engine, arguments);
    crypto::encipherFile(*cipher, plain.path(), destination);
}

bool DecipherAndLoad(Engine& engine, const std::string& path) {
    const std::optional<crypto::Blowfish> cipher = PackageCipher();
    TemporaryFile plain;
    if (!cipher || !plain.made() || !FileExists(path)) return false;
    if (!crypto::decipherFile(*cipher, path, plain.path())) return false;
    const std::optional<streams::Bytes> bytes = streams::readBytesFromFile(plain.path(), kLargestProfile);
    // A wrong key deciphers to arbitrary bytes, so the text is examined before any of it reaches
    // the globals.
    if (!bytes || !LooksLikeProfileText({reinterpret_cast<const char*>(bytes->data()), bytes->size()})) return false;
    // plain is destroyed only after Load has returned, so the file still exists while it is read.
    return Load(engine, plain.path());
}

// Returns 1 when the method was handled and 0 for an unknown name. Load calls always give a
// boolean; save, saveAndEnc and remove give undefined, also when their arguments are refused.
int Invoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value* args) {
    // toString is recognized by its symbol id, before the name is looked up.
    if (method == engine.idToString) {
        result = StringFromAnsi(engine, kClassText);
        return 1;
    }
    const std::string_view name = SymbolName(engine, method);
    result = Value::Undefined();
    if (name == "load" || name == "loadAndDec") {
        const std::optional<std::string> path = PathArgument(args);
        const bool loaded = path && (name == "load" ? Load(engine, *path) : DecipherAndLoad(engine, *path));
        result = Value::Boolean(loaded);
    } else if (name == "save" || name == "saveAndEnc") {
        if (auto arguments = SaveArguments(args)) {
            if (name == "save") Save(engine, *arguments);
            else SaveAndEncipher(engine, std::move(*arguments));
        }
    } else if (name == "remove") {
        if (const auto path = PathArgument(args)) DeleteFileA(path->c_str());
    } else {
        return 0;
    }
    return 1;
}

// new DataFile() and DataFile() both give the class object.
void ClassObject(Engine& engine, NativeClass* cls, Value*, Value& result) { WrapInstance(engine, result, cls, nullptr); }
// The two slots take arguments and result in opposite order, hence the swap. No instance is
// created: the object wraps a null pointer, and Invoke ignores its instance parameter.
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { ClassObject(engine, cls, args, result); }

} // namespace

// Accepts text without control characters other than tab, CR and LF whose first non-blank
// character is '['. Thus "\r\n[a]" passes and "a=1" does not, while empty or blank text passes.
bool LooksLikeProfileText(std::string_view bytes) {
    // unsigned char keeps ANSI characters from 0x80 up out of the control range; as negative
    // signed values they would be refused.
    for (unsigned char c : bytes) {
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || bytes[first] == '[';
}

// The slots are filled before the class is bound to its script name, so it is complete by the time
// scripts can reach it.
void RegisterDataFileClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->construct = ClassObject;
    cls->call = CallClass;
    BindClassObject(engine, "DataFile", cls);
}

} // namespace lumox
