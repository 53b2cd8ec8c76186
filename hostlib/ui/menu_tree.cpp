/*
 * Converts menu trees to and from their packaged bytes. TreeReader moves one cursor forward
 * through the record, and ReadMenuTree calls it in record order: header numbers, header texts,
 * item count, items, with sub-menus read by recursion. A failed read returns no value, and this
 * passes up through the callers until ReadMenuTree adds which part failed. The put functions
 * mirror that order, so a change to the layout has to be made on both sides.
 */
#include "hostlib/ui/menu_tree.h"

#include "engine/platform/code_page.h"

namespace lumox::ui {
namespace {

// The smallest item: flags, two reserved numbers and three empty texts.
constexpr std::size_t kSmallestItem = 6 * 4;

// The cursor at_ never passes the end of bytes_, because each read compares its size with left()
// first; left() would wrap round otherwise. The bytes are not copied, so they must outlive the
// reader.
class TreeReader {
public:
    explicit TreeReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> number() {
        if (left() < 4) return fail("cut short");
        // The lowest byte comes first: 2A 01 00 00 reads as 0x12A, which is 298.
        const std::uint32_t v = std::uint32_t(bytes_[at_]) | std::uint32_t(bytes_[at_ + 1]) << 8 |
                                std::uint32_t(bytes_[at_ + 2]) << 16 | std::uint32_t(bytes_[at_ + 3]) << 24;
        at_ += 4;
        return v;
    }

    std::optional<std::string> text() {
        const auto count = number();
        if (!count) return std::nullopt;
        // Halving the bytes left avoids a product that could overflow for a huge count. With 5
        // bytes left a count of 2 passes and 3 is refused.
        if (*count > left() / 2) return failText("a text is longer than the bytes left");
        std::u16string units;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const char16_t unit = char16_t(bytes_[at_ + 2 * i] | bytes_[at_ + 2 * i + 1] << 8);
            if (unit == 0) break;
            units += unit;
        }
        // The cursor skips the full count even when a NUL ended the text early; otherwise the next
        // field would start inside this one.
        at_ += std::size_t(*count) * 2;
        return WideToAnsi(units);
    }

    // `count` items at `depth`.
    std::optional<std::vector<MenuTreeItem>> items(std::uint32_t count, std::size_t depth) {
        if (depth > kMaxMenuTreeDepth) return failItems("nested deeper than " + std::to_string(kMaxMenuTreeDepth));
        // This test comes before the vector is made, so a false count cannot cause a huge
        // allocation. With 50 bytes left, 50 / 24 allows 2 items.
        if (count > left() / kSmallestItem) return failItems("more items than the bytes left can hold");
        std::vector<MenuTreeItem> list(count);
        for (MenuTreeItem& item : list) {
            // The three declarations are evaluated from left to right, so the numbers are taken in
            // record order.
            const auto flags = number(), reserved1 = number(), reserved2 = number();
            if (!flags || !reserved1 || !reserved2) return std::nullopt;
            item.flags = *flags;
            auto name = text();
            if (!name) return std::nullopt;
            auto caption = text();
            if (!caption) return std::nullopt;
            auto icon = text();
            if (!icon) return std::nullopt;
            item.commandName = std::move(*name);
            item.caption = std::move(*caption);
            item.iconFile = std::move(*icon);
            // Only a sub-menu has a child count in the record; after any other item the next item
            // follows at once.
            if (!item.isSubMenu()) continue;
            const auto childCount = number();
            if (!childCount) return std::nullopt;
            auto children = items(*childCount, depth + 1);
            if (!children) return std::nullopt;
            item.children = std::move(*children);
        }
        return list;
    }

    const std::string& error() const { return error_; }

private:
    std::size_t left() const { return bytes_.size() - at_; }
    std::nullopt_t fail(const std::string& why) {
        // The first reason is kept, as it is the one nearest to the bad bytes.
        if (error_.empty()) error_ = why;
        return std::nullopt;
    }
    std::optional<std::string> failText(const std::string& why) { return fail(why); }
    std::optional<std::vector<MenuTreeItem>> failItems(const std::string& why) { return fail(why); }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

void putNumber(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

void putText(std::vector<std::uint8_t>& out, const std::string& ansi) {
    const std::u16string units = AnsiToWide(ansi);
    // The count includes the closing NUL: "ab" is written as 3 and takes 4 + 6 = 10 bytes. An
    // empty text takes 6 bytes here, though the reader also accepts a bare count of 0 in 4 bytes.
    putNumber(out, std::uint32_t(units.size() + 1));
    for (char16_t unit : units) out.insert(out.end(), {std::uint8_t(unit), std::uint8_t(unit >> 8)});
    out.insert(out.end(), {0, 0});
}

void putItems(std::vector<std::uint8_t>& out, const std::vector<MenuTreeItem>& items) {
    for (const MenuTreeItem& item : items) {
        putNumber(out, item.flags);
        putNumber(out, 0);
        putNumber(out, 0);
        putText(out, item.commandName);
        putText(out, item.caption);
        putText(out, item.iconFile);
        // Children held by an item without the sub-menu flag are not written, so they would not
        // come back from the reader.
        if (!item.isSubMenu()) continue;
        putNumber(out, std::uint32_t(item.children.size()));
        putItems(out, item.children);
    }
}

} // namespace

MenuTreeReading ReadMenuTree(std::span<const std::uint8_t> bytes) {
    TreeReader reader(bytes);
    MenuTree tree;
    for (std::uint32_t& number : tree.header) {
        const auto v = reader.number();
        if (!v) return {std::nullopt, "the header is " + reader.error()};
        number = *v;
    }
    for (std::string& text : tree.headerTexts) {
        auto v = reader.text();
        if (!v) return {std::nullopt, "the header: " + reader.error()};
        text = std::move(*v);
    }
    const auto count = reader.number();
    if (!count) return {std::nullopt, "the item count is " + reader.error()};
    // Top-level items start at depth 1, which lets sub-menus nest until an item list would be at
    // depth 33.
    auto items = reader.items(*count, 1);
    if (!items) return {std::nullopt, "the items: " + reader.error()};
    tree.items = std::move(*items);
    return {std::move(tree), ""};
}

std::vector<std::uint8_t> WriteMenuTree(const MenuTree& tree) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t number : tree.header) putNumber(out, number);
    for (const std::string& text : tree.headerTexts) putText(out, text);
    putNumber(out, std::uint32_t(tree.items.size()));
    // No depth limit applies when writing; a tree that nests too deep is refused only when it is
    // read.
    putItems(out, tree.items);
    return out;
}

std::size_t MenuTreeDepth(const std::vector<MenuTreeItem>& items) {
    std::size_t deepest = 0;
    for (const MenuTreeItem& item : items) {
        // An empty sub-menu counts as 1, the same as a command, because its child list has depth
        // 0.
        const std::size_t depth = 1 + (item.isSubMenu() ? MenuTreeDepth(item.children) : 0);
        if (depth > deepest) deepest = depth;
    }
    return deepest;
}

} // namespace lumox::ui
