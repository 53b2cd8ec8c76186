/*
 * Loads a file's version resource into a local buffer and copies what it finds there into a new
 * script object. Each lookup goes through one bounds-checking query, whose result points into that
 * buffer, so texts and numbers are copied out before the buffer goes. The translation has to be
 * read before the strings, because it forms part of their paths. Once the resource is loaded, a
 * missing part shortens the object instead of turning the answer into null.
 */
#include "hostlib/system/version_info.h"

#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace lumox::system {
namespace {

constexpr UINT kFixedPartSize = 52;  // sizeof(VS_FIXEDFILEINFO)
static_assert(sizeof(VS_FIXEDFILEINFO) == kFixedPartSize);

struct StringKey {
    std::string_view property;
    const char* key;
};
// Properties are put on the object in this order. The second text is the last step of the path
// given to VerQueryValueA.
constexpr std::array<StringKey, 12> kStringKeys{{
    {"comments", "Comments"},
    {"companyName", "CompanyName"},
    {"fileDescription", "FileDescription"},
    {"fileVersion", "FileVersion"},
    {"internalName", "InternalName"},
    {"legalCopyright", "LegalCopyright"},
    {"legalTrademarks", "LegalTrademarks"},
    {"originalFilename", "OriginalFilename"},
    {"privateBuild", "PrivateBuild"},
    {"productName", "ProductName"},
    {"productVersion", "productVersion"},
    {"specialBuild", "SpecialBuild"},
}};

// A value of the block, kept to the part of it that lies inside the block.
struct Found {
    const char* data = nullptr;
    UINT length = 0;
};

// On failure `found` keeps its former content, so callers read it only after true. A value at
// offset 90 of a 100-byte block with a reported length of 20 is cut to 10.
bool Query(std::vector<char>& block, const char* path, Found& found) {
    void* data = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path, &data, &length) || data == nullptr) return false;
    const char* begin = block.data();
    const char* end = begin + block.size();
    const char* at = static_cast<const char*>(data);
    // Refusing `end` itself leaves at least one byte, so the subtraction below stays positive.
    if (at < begin || at >= end) return false;
    found.data = at;
    found.length = static_cast<UINT>(std::min<std::size_t>(length, static_cast<std::size_t>(end - at)));
    return true;
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 0x00050001 and low 0x0A280000 (5.1.2600.0) give 0x000500010A280000.
std::int64_t Join(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

void Put(Engine& engine, ScriptObject* object, std::string_view name, const Value& value) {
    ObjectPut(engine, object, Intern(engine, name), value);
}

} // namespace

Value FileVersionInfo(Engine& engine, const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return Value::Null();
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return Value::Null();

    ScriptObject* object = NewObject(engine);
    Found found;
    if (Query(block, "\\", found) && found.length == kFixedPartSize) {
        VS_FIXEDFILEINFO fixed;
        // Copied out instead of read through a cast pointer, so the alignment of the bytes does
        // not matter.
        std::memcpy(&fixed, found.data, sizeof fixed);
        Put(engine, object, "fileVersionNum", Value::Integer(Join(fixed.dwFileVersionMS, fixed.dwFileVersionLS)));
        Put(engine, object, "productVersionNum", Value::Integer(Join(fixed.dwProductVersionMS, fixed.dwProductVersionLS)));
    }
    // Two WORDs are needed. Without them no string path can be formed, and the object goes back
    // with the numbers at most.
    if (!Query(block, "\\VarFileInfo\\Translation", found) || found.length < 4) return Value::Object(object);
    WORD pair[2];
    std::memcpy(pair, found.data, sizeof pair);
    // The first WORD goes into the high half so that %08X prints it first: 0x0409 and 0x04E4 give
    // "040904E4".
    const std::uint32_t translation = (static_cast<std::uint32_t>(pair[0]) << 16) | pair[1];
    Put(engine, object, "translation", Value::Integer(translation));
    for (const StringKey& key : kStringKeys) {
        // The longest path, with "OriginalFilename", takes 41 characters and the NUL.
        char valuePath[64];
        std::snprintf(valuePath, sizeof valuePath, "\\StringFileInfo\\%08X\\%s", static_cast<unsigned>(translation), key.key);
        // Fresh for each key: a string that is not found still gets its property, made from an
        // empty text.
        std::string text;
        // A value without a terminator ends at its reported length.
        if (Query(block, valuePath, found)) text.assign(found.data, strnlen(found.data, found.length));
        Put(engine, object, key.property, StringFromAnsi(engine, text));
    }
    return Value::Object(object);
}

} // namespace lumox::system
