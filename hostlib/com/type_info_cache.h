// What type information says about an object's members, kept per type: for each member name
// (upper-cased, as names match without regard to case) its member id, the FUNCDESC index of its
// method or property-get form, those of its put and put-by-reference forms, and the positions of
// its out-parameters.
//
// The cache is keyed by the GUID of a type, so it holds only type infos that belong to a type
// library: script engines' global objects, for one, all answer the same GUID with member ids of
// their own, and are never cached.
#pragma once

#include <oaidl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumox {

constexpr std::size_t kMaxOutParameters = 16;

struct TypeMember {
    MEMBERID id = DISPID_UNKNOWN;
    int callIndex = -1;  // FUNCDESC of the method or property-get form
    int putIndex = -1;   // FUNCDESC of the put form
    int putReferenceIndex = -1;  // FUNCDESC of the put-by-reference form
    std::array<std::uint8_t, kMaxOutParameters> outPositions{};
    std::size_t outCount = 0;
};

class MemberTable {
public:
    static constexpr std::size_t kBuckets = 59;

    // The table of every function a type info describes; empty when it describes none.
    static MemberTable Of(ITypeInfo* info);

    const TypeMember* find(std::u16string_view name) const;
    std::size_t size() const { return size_; }

private:
    TypeMember& entry(const std::u16string& upperName);

    std::array<std::vector<std::pair<std::u16string, TypeMember>>, kBuckets> buckets_;
    std::size_t size_ = 0;
};

class TypeInfoCache {
public:
    static constexpr std::size_t kBuckets = 59;

    // The cached table of `info`'s type, made on first use; null for a type info outside a type
    // library.
    const MemberTable* tableOf(ITypeInfo* info);

private:
    std::array<std::vector<std::pair<GUID, std::unique_ptr<MemberTable>>>, kBuckets> buckets_;
};

} // namespace lumox
