// An Ini object holds its file's path; the file need not exist. Every member checks that its
// arguments are strings and otherwise does nothing and answers undefined. The profile
// functions report nothing: a missing key reads as 0 or "key not found". A value too long for
// the profile functions is not written at all.
#include "hostlib/registry/ini_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/strings/string_record.h"
#include "hostlib/registry/ini_section_block.h"
#include "hostlib/registry/reg_value_data.h"
#include "hostlib/streams/profile_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lumox {
namespace {

struct IniFile {
    std::string path;
};

constexpr std::uint32_t kStringStartSize = 1024;

const std::string& PathOf(MethodCall& c) { return c.self<IniFile>().path; }

// The first `N` arguments as ANSI texts; none when one is missing or not a string.
template <std::size_t N>
std::optional<std::array<std::string, N>> Texts(MethodCall& c) {
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i) {
        auto text = c.ansi(std::int64_t(i + 1));
        if (!text) return std::nullopt;
        texts[i] = std::move(*text);
    }
    return texts;
}

void GetInt(MethodCall& c) {
    if (const auto a = Texts<2>(c)) c.result = Value::Integer(streams::ReadProfileInteger(PathOf(c), (*a)[0], (*a)[1]));
}
void GetString(MethodCall& c) {
    if (const auto a = Texts<2>(c)) {
        c.result = StringFromAnsi(
            c.engine, streams::ReadProfileEntry(PathOf(c), (*a)[0], (*a)[1].c_str(), "key not found", kStringStartSize));
    }
}
void GetSection(MethodCall& c) {
    if (const auto a = Texts<1>(c)) c.result = registry::TextArray(c.engine, streams::ProfileSection(PathOf(c), (*a)[0]));
}
void GetSectionNames(MethodCall& c) { c.result = registry::TextArray(c.engine, streams::ProfileSectionNames(PathOf(c))); }

void WriteSection(MethodCall& c) {
    const auto section = c.ansi(1);
    const Value* entries = c.arg(2);
    if (!section || entries == nullptr || entries->tag != TAG_ARRAY) return;
    const std::vector<std::string> texts = registry::SectionEntries(registry::ElementsOf(entries->as.array));
    if (!std::all_of(texts.begin(), texts.end(), streams::FitsProfileValue)) return;
    streams::ReplaceProfileSection(PathOf(c), *section, registry::SectionBlock(texts));
}
void WriteString(MethodCall& c) {
    const auto a = Texts<3>(c);
    if (a && streams::FitsProfileValue((*a)[2])) streams::WriteProfileEntry(PathOf(c), (*a)[0], (*a)[1].c_str(), (*a)[2]);
}
// Exactly one argument: a second one makes the call do nothing.
void DeleteSection(MethodCall& c) {
    if (c.count() != 1) return;
    if (const auto a = Texts<1>(c)) streams::DeleteProfileSection(PathOf(c), (*a)[0]);
}
void DeleteKey(MethodCall& c) {
    if (const auto a = Texts<2>(c)) streams::DeleteProfileEntry(PathOf(c), (*a)[0], (*a)[1]);
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    if (auto path = AnsiArgument(args, 1)) WrapInstance(engine, result, cls, new IniFile{std::move(*path)});
}
void Destroy(NativeClass*, void* instance) { delete static_cast<IniFile*>(instance); }

constexpr std::array kMembers{
    Method("getInt", GetInt),
    Method("getString", GetString),
    Method("getSection", GetSection),
    Method("getSectionNames", GetSectionNames),
    Method("writeSection", WriteSection),
    Method("writeString", WriteString),
    Method("deleteSection", DeleteSection),
    Method("deleteKey", DeleteKey),
};

// new Ini(path) with a string path; Ini(...) is no call.
constexpr ClassDefinition kIni{
    .name = "Ini",
    .text = "[object INI]",
    .members = kMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

// Ini has no properties at all, so the class has no property slot: a store of any name warns
// and keeps nothing, rather than landing in the object's own properties.
void RegisterIniClass(Engine& engine) { BindClass(engine, kIni); }

} // namespace lumox
