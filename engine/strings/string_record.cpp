/*
 * Builds, converts, compares and joins string records, and gives them blocks of their own. Host
 * text reaches the heap through StringFromWide; AppendToString reuses the left string's block or
 * falls back to ConcatStrings. Appending marks both records as shared, which later makes
 * MakeStringWritable copy before a write.
 */
#include "engine/strings/string_record.h"

#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/platform/code_page.h"
#include "engine/strings/unit_copy.h"

namespace lumox {

StringRecord* NewString(Engine& engine, std::uint32_t length) {
    auto* s = static_cast<StringRecord*>(HeapAlloc(engine, sizeof(StringRecord)));
    *s = StringRecord{kStringTailOwner, nullptr, 0, nullptr};
    // The record is not reachable yet, but nothing collects inside an allocation.
    if (length > 0) s->chars = static_cast<char16_t*>(HeapAlloc(engine, sizeof(char16_t) * std::size_t{length}));
    // Set last, so the record never claims units it has no block for.
    s->length = length;
    return s;
}

StringRecord* NewStaticString(Engine& engine, const char16_t* chars, std::uint32_t length) {
    auto* s = static_cast<StringRecord*>(HeapAlloc(engine, sizeof(StringRecord)));
    *s = StringRecord{kStringStatic, const_cast<char16_t*>(chars), length, nullptr};
    return s;
}

Value StringFromWide(Engine& engine, std::u16string_view text) {
    StringRecord* s = NewString(engine, static_cast<std::uint32_t>(text.size()));
    CopyUnits(s->chars, text.data(), text.size());
    return Value::String(s);
}

Value StringFromAnsi(Engine& engine, const char* text, std::size_t byteLength) {
    if (text == nullptr || byteLength == 0) return StringFromWide(engine, {});
    return StringFromWide(engine, AnsiToWide(std::string_view(text, byteLength)));
}

std::string StringToAnsi(const Value& value) {
    if (value.tag != TAG_STRING) return {};
    return WideToAnsi(value.as.string->view());
}

std::u16string StringToWide(const Value& value) {
    if (value.tag != TAG_STRING) return {};
    return std::u16string(value.as.string->view());
}

// Order follows code units, not code points: a surrogate such as 0xD83D sorts before 0xFF5E. "ab"
// against "abc" gives -1.
int CompareStrings(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<std::uint16_t>(a[i]) < static_cast<std::uint16_t>(b[i]) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

Value AppendToString(Engine& engine, StringRecord* a, std::u16string_view b) {
    const std::size_t length = std::size_t{a->length} + b.size();
    if (length > kMaxBlockSize / sizeof(char16_t)) RaiseError(engine, "Out of memory");
    // The block can be larger than the units asked for, and that surplus is the room used here.
    const bool extendable = !a->isStatic() && (a->flags & kStringTailOwner) != 0 && a->chars != nullptr &&
                            HeapBlockSize(a->chars) / sizeof(char16_t) >= length;
    if (!extendable) return ConcatStrings(engine, a->view(), b);
    // b never lies in the free room: only the tail owner's units reach that far, and it is a.
    auto* s = static_cast<StringRecord*>(HeapAlloc(engine, sizeof(StringRecord)));
    CopyUnits(a->chars + a->length, b.data(), b.size());
    *s = StringRecord{kStringShared | kStringTailOwner, a->chars, static_cast<std::uint32_t>(length), nullptr};
    // With "ab" in an 8-unit block, appending "cd" fills units 2 and 3 while a still shows 2
    // units. Dropping a's tail ownership sends a second append to a through ConcatStrings, so "cd"
    // is not overwritten.
    a->flags = (a->flags | kStringShared) & ~kStringTailOwner;
    return Value::String(s);
}

// An unshared block is only reallocated to grow; a shared one is copied even when no growth is
// asked for. s->length stays as it was, so the caller fills the added units and then raises it.
// Static strings must be turned away beforehand, as StringSetElement does.
void MakeStringWritable(Engine& engine, StringRecord* s, std::uint32_t length) {
    if ((s->flags & kStringShared) == 0) {
        if (length > s->length) {
            s->chars = static_cast<char16_t*>(HeapRealloc(engine, s->chars, sizeof(char16_t) * std::size_t{length}));
        }
        return;
    }
    const std::uint32_t room = length > s->length ? length : s->length;
    auto* chars = room > 0 ? static_cast<char16_t*>(HeapAlloc(engine, sizeof(char16_t) * std::size_t{room})) : nullptr;
    CopyUnits(chars, s->chars, s->length);
    s->chars = chars;
    // The new block has no other user, so s may append into it. Records left on the old block do
    // not gain tail ownership.
    s->flags = (s->flags & ~kStringShared) | kStringTailOwner;
}

Value ConcatStrings(Engine& engine, std::u16string_view a, std::u16string_view b) {
    StringRecord* s = NewString(engine, static_cast<std::uint32_t>(a.size() + b.size()));
    CopyUnits(s->chars, a.data(), a.size());
    CopyUnits(s->chars + a.size(), b.data(), b.size());
    return Value::String(s);
}

} // namespace lumox
