#include "engine/interop/struct/member_kind.h"

namespace lumox::interop {

std::uint32_t scalarWidth(std::uint32_t kind) {
    switch (kind) {
    case KIND_CHAR: case KIND_UNSIGNED_CHAR: return 1;
    case KIND_SHORT: case KIND_UNSIGNED_SHORT: return 2;
    case KIND_INT: case KIND_UNSIGNED_INT: case KIND_BOOLEAN: case KIND_FLOAT: return 4;
    case KIND_INT64: case KIND_UNSIGNED_INT64: case KIND_DOUBLE: return 8;
    default: return 0;
    }
}

namespace {

struct TypeWord {
    std::u16string_view word;
    std::uint32_t kind;
    std::uint32_t unsignedKind; // 0: "unsigned" not allowed
};

// Tried in this order, by prefix: "int64" before "int", so "int64" is not an int.
constexpr TypeWord kTypeWords[] = {
    {u"char", KIND_CHAR, KIND_UNSIGNED_CHAR},
    {u"short", KIND_SHORT, KIND_UNSIGNED_SHORT},
    {u"int64", KIND_INT64, KIND_UNSIGNED_INT64},
    {u"int", KIND_INT, KIND_UNSIGNED_INT},
    {u"long", KIND_INT, KIND_UNSIGNED_INT},
    {u"float", KIND_FLOAT, 0},
    {u"double", KIND_DOUBLE, 0},
    {u"pointer", KIND_POINTER, 0},
    {u"String", KIND_STRING, 0},
    {u"Boolean", KIND_BOOLEAN, 0},
};

std::u16string withoutStarsAndSpaces(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c != u'*' && c != u' ') out += c;
    }
    return out;
}

} // namespace

std::optional<MemberType> classifyMemberType(std::u16string_view typeText, std::uint32_t pointerSize) {
    const bool pointer = typeText.find(u'*') != std::u16string_view::npos;
    const bool isUnsigned = typeText.starts_with(u"unsigned");
    // The compiler writes "unsigned " with one space: the word starts at the tenth character.
    const std::u16string_view word = isUnsigned ? typeText.substr(std::min<std::size_t>(9, typeText.size()))
                                                : typeText;
    MemberType type;
    const TypeWord* match = nullptr;
    for (const TypeWord& candidate : kTypeWords) {
        if (word.starts_with(candidate.word)) {
            match = &candidate;
            break;
        }
    }
    if (match) {
        if (isUnsigned && match->unsignedKind == 0) return std::nullopt;
        type.kind = isUnsigned ? match->unsignedKind : match->kind;
        type.size = isPointerKind(type.kind) ? pointerSize : scalarWidth(type.kind);
    } else {
        if (isUnsigned) return std::nullopt;
        if (typeText == u"struct") {
            type.kind = KIND_STRUCT;
            type.inlineStruct = true;
            return type;
        }
        std::u16string name = withoutStarsAndSpaces(word);
        if (name.empty()) return std::nullopt;
        type.kind = KIND_STRUCT;
        // A pointer to an inline structure ("struct*") is a plain pointer: nothing to look up.
        if (name != u"struct") type.structName = std::move(name);
        if (pointer && type.structName.empty()) type.kind = KIND_POINTER;
    }
    if (pointer) {
        // "pointer*" and "String*" are plain pointers; any other kind gains the pointer bit.
        type.kind = isPointerKind(type.kind) ? std::uint32_t(KIND_POINTER) : type.kind | KIND_POINTER;
        type.size = pointerSize;
    }
    return type;
}

} // namespace lumox::interop
