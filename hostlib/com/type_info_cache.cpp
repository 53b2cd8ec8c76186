#include "hostlib/com/type_info_cache.h"

#include "engine/name_hash.h"
#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/type_descriptions.h"

#include <cstring>

namespace lumox {
namespace {

std::u16string Upper(std::u16string text) {
    if (!text.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
    return text;
}

std::size_t NameBucket(const std::u16string& name) {
    return NameHash(name.data(), name.size() * sizeof(char16_t)) % MemberTable::kBuckets;
}

std::size_t GuidBucket(const GUID& guid) {
    std::uint32_t words[4];
    std::memcpy(words, &guid, sizeof words);
    return (words[0] ^ words[1] ^ words[2] ^ words[3]) % TypeInfoCache::kBuckets;
}

} // namespace

MemberTable MemberTable::Of(ITypeInfo* info) {
    MemberTable table;
    const TypeAttributes attributes(info);
    if (attributes.get() == nullptr) return table;
    for (UINT i = 0; i < attributes.get()->cFuncs; ++i) {
        const FunctionDescription function(info, i);
        const FUNCDESC* description = function.get();
        if (description == nullptr) continue;
        framework::Bstr name;
        UINT names = 0;
        if (FAILED(info->GetNames(description->memid, name.put(), 1, &names)) || names == 0) continue;
        const std::wstring text = name.str();
        TypeMember& member = table.entry(Upper(std::u16string(text.begin(), text.end())));
        member.id = description->memid;
        const bool put = description->invkind == INVOKE_PROPERTYPUT;
        const bool putReference = description->invkind == INVOKE_PROPERTYPUTREF;
        int& index = put ? member.putIndex : putReference ? member.putReferenceIndex : member.callIndex;
        if (index < 0) index = static_cast<int>(i);
        if (put || putReference) continue;
        member.outCount = 0;
        for (SHORT p = 0; p < description->cParams && member.outCount < kMaxOutParameters; ++p) {
            if (description->lprgelemdescParam[p].paramdesc.wParamFlags & PARAMFLAG_FOUT) {
                member.outPositions[member.outCount++] = static_cast<std::uint8_t>(p);
            }
        }
    }
    return table;
}

TypeMember& MemberTable::entry(const std::u16string& upperName) {
    auto& bucket = buckets_[NameBucket(upperName)];
    for (auto& [name, member] : bucket) {
        if (name == upperName) return member;
    }
    ++size_;
    return bucket.emplace_back(upperName, TypeMember{}).second;
}

const TypeMember* MemberTable::find(std::u16string_view name) const {
    const std::u16string upper = Upper(std::u16string(name));
    for (const auto& [entryName, member] : buckets_[NameBucket(upper)]) {
        if (entryName == upper) return &member;
    }
    return nullptr;
}

const MemberTable* TypeInfoCache::tableOf(ITypeInfo* info) {
    if (info == nullptr) return nullptr;
    framework::ComPtr<ITypeLib> library;
    UINT index = 0;
    if (FAILED(info->GetContainingTypeLib(library.put(), &index)) || !library) return nullptr;
    GUID guid;
    {
        const TypeAttributes attributes(info);
        if (attributes.get() == nullptr) return nullptr;
        guid = attributes.get()->guid;
    }
    auto& bucket = buckets_[GuidBucket(guid)];
    for (const auto& [key, table] : bucket) {
        if (IsEqualGUID(key, guid)) return table.get();
    }
    return bucket.emplace_back(guid, std::make_unique<MemberTable>(MemberTable::Of(info))).second.get();
}

} // namespace lumox
