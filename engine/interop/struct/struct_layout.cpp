/*
 * Turns the XML type text of a structure into member offsets, sizes and pointer cell numbers.
 * computeLayout checks the options and hands the text to a LayoutBuilder, which parses it and
 * places the members one after another. Nested structures are built by recursion, from the child
 * element itself when inline or from the text that the lookup returns when named. The first
 * failure is recorded once and ends the whole build with a null layout, so no partly built layout
 * reaches the caller.
 */
#include "engine/interop/struct/struct_layout.h"

#include "engine/xml/xml_document.h"

#include <algorithm>
#include <map>

namespace lumox::interop {

// A linear search in declaration order, so the first member wins if a name occurs twice.
const MemberLayout* StructLayout::member(std::u16string_view memberName) const {
    for (const MemberLayout& m : members) {
        if (m.name == memberName) return &m;
    }
    return nullptr;
}

const MemberLayout* StructLayout::memberBySymbol(std::int32_t symbol) const {
    for (const MemberLayout& m : members) {
        // Members that were not interned carry -1, so a negative symbol must match nothing instead
        // of the first of them.
        if (m.symbol == symbol && symbol >= 0) return &m;
    }
    return nullptr;
}

namespace {

std::string narrow(std::u16string_view text) {
    std::string out;
    // Messages are plain char strings, so anything outside printable ASCII shows as a question
    // mark.
    for (char16_t c : text) out += c >= 0x20 && c < 0x7F ? char(c) : '?';
    return out;
}

std::uint64_t roundUp(std::uint64_t offset, std::uint32_t alignment) {
    // Alignment 0 comes from a structure without members and must not reach the division. Example:
    // offset 5 at alignment 4 gives 8 / 4 * 4 = 8.
    return alignment <= 1 ? offset : (offset + alignment - 1) / alignment * alignment;
}

// A count attribute: an optional minus sign and decimal digits.
std::optional<std::int64_t> parseCount(std::u16string_view text) {
    const bool negative = text.starts_with(u"-");
    if (negative) text.remove_prefix(1);
    // Ten digits at most, so the sum below cannot overflow 64 bits; the caller applies the real
    // limit.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Builds layouts of one type text and of every structure it names. Named layouts are kept for
// the whole build, so a structure named many times is read once, and a name whose layout is
// still being built is a structure that contains itself.
class LayoutBuilder {
public:
    // Only a reference is kept, so the options must outlive the builder.
    explicit LayoutBuilder(const LayoutOptions& options) : options_(options) {}

    std::shared_ptr<const StructLayout> fromText(std::u16string_view typeText, std::size_t depth) {
        xml::ParseError parseError;
        const auto root = xml::parse(typeText, &parseError);
        if (!root) return fail("type text is not well-formed XML: " + parseError.message);
        return fromElement(*root, depth);
    }

    const std::string& error() const { return error_; }

private:
    std::shared_ptr<const StructLayout> fail(std::string message) {
        // The innermost failure comes first and is the most exact, so later ones do not replace
        // it.
        if (error_.empty()) error_ = std::move(message);
        return nullptr;
    }

    std::shared_ptr<const StructLayout> named(const std::u16string& name, std::size_t depth) {
        const auto known = named_.find(name);
        if (known != named_.end()) {
            // A null entry marks a structure whose build has not finished, so meeting it again
            // means a cycle.
            if (!known->second) return fail("structure " + narrow(name) + " contains itself");
            return known->second;
        }
        std::optional<std::u16string> text;
        if (options_.lookup) text = options_.lookup(name);
        if (!text) return fail("unknown structure " + narrow(name));
        // The marker must be set before the recursion below, or a structure containing itself
        // would recurse until the depth limit.
        named_[name] = nullptr;
        auto layout = fromText(*text, depth + 1);
        named_[name] = layout;
        return layout;
    }

    std::shared_ptr<const StructLayout> fromElement(const xml::Element& element, std::size_t depth) {
        if (depth > xml::kMaxDepth) return fail("structures nested too deeply");
        auto layout = std::make_shared<StructLayout>();
        layout->name = element.name;
        std::uint64_t running = 0;
        std::uint64_t slots = 0;
        for (const xml::Element* child : element.children()) {
            MemberLayout member;
            member.name = child->name;
            if (options_.intern) member.symbol = options_.intern(member.name);
            const std::u16string* typeText = child->attribute(u"type");
            if (!typeText) return fail("member " + narrow(member.name) + " has no type");
            const auto type = classifyMemberType(*typeText, options_.pointerSize);
            if (!type) return fail("member " + narrow(member.name) + " has an invalid type");
            member.kind = type->kind;
            member.structName = type->structName;
            if (const std::u16string* countText = child->attribute(u"count")) {
                const auto count = parseCount(*countText);
                // This bound also keeps count times element size within 64 bits, as both are at
                // most 2^26.
                if (!count || *count > std::int64_t(kMaxStructSize)) {
                    return fail("member " + narrow(member.name) + " has an invalid count");
                }
                // A count below 1 is kept as 0: present, one element, not an array.
                member.count = *count < 1 ? 0 : std::int32_t(*count);
            }
            // Tested before KIND_STRUCT, since a pointer to a named structure carries both bits.
            // It needs one cell and no nested layout, so a structure may point to its own type.
            if (member.isPointer()) {
                member.elementSize = type->size;
                member.alignment = alignmentOf(type->size);
                member.slotsPerElement = 1;
            } else if (member.kind == KIND_STRUCT) {
                member.nested = type->inlineStruct ? fromElement(*child, depth + 1)
                                                   : named(type->structName, depth);
                // The nested build has already recorded its error.
                if (!member.nested) return nullptr;
                member.elementSize = member.nested->size;
                member.alignment = member.nested->alignment;
                member.slotsPerElement = member.nested->slotCount;
            } else {
                member.elementSize = type->size;
                member.alignment = alignmentOf(type->size);
            }
            // For char, int, char under packing 8, running goes from 1 to offset 4, then from 8 to
            // offset 8, and ends at 9.
            const std::uint64_t offset = roundUp(running, member.alignment);
            const std::uint64_t total = std::uint64_t(member.elements()) * member.elementSize;
            running = offset + total;
            // Checked before the casts below, which would otherwise cut the values to 32 bits.
            if (running > kMaxStructSize) return fail("structure too large");
            member.offset = std::uint32_t(offset);
            member.totalSize = std::uint32_t(total);
            member.firstSlot = std::uint32_t(slots);
            slots += std::uint64_t(member.elements()) * member.slotsPerElement;
            layout->alignment = std::max(layout->alignment, member.alignment);
            layout->members.push_back(std::move(member));
        }
        // Padding at the end keeps the next array element aligned: 9 bytes at alignment 4 become
        // 12.
        const std::uint64_t size = roundUp(running, layout->alignment);
        if (size > kMaxStructSize) return fail("structure too large");
        layout->size = std::uint32_t(size);
        layout->slotCount = std::uint32_t(slots);
        return layout;
    }

    // min(size, packing): the packing may exceed 32 bits, a size never does.
    std::uint32_t alignmentOf(std::uint32_t size) const {
        // Compared in 64 bits, because a packing of 2^40 cast first would become 0.
        return std::uint64_t(options_.packing) < size ? std::uint32_t(options_.packing) : size;
    }

    const LayoutOptions& options_;
    std::map<std::u16string, std::shared_ptr<const StructLayout>> named_;
    std::string error_;
};

} // namespace

LayoutResult computeLayout(std::u16string_view typeText, const LayoutOptions& options) {
    LayoutResult result;
    if (options.packing <= 0 || options.pointerSize == 0) {
        result.error = "invalid packing or pointer size";
        return result;
    }
    LayoutBuilder builder(options);
    result.layout = builder.fromText(typeText, 0);
    if (!result.layout) result.error = builder.error();
    return result;
}

} // namespace lumox::interop
