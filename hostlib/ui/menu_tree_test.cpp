// The packaged menu tree: trees written and read back, and malformed records with the reason
// each is refused.
#include "hostlib/ui/menu_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The arguments follow the order that reads well in the tests; the braces follow the field order
// of MenuTreeItem, where the flags come first.
MenuTreeItem Command(std::string name, std::string caption, std::uint32_t flags = 0, std::string icon = "") {
    return {flags, std::move(name), std::move(caption), std::move(icon), {}};
}
MenuTreeItem SubMenu(std::string caption, std::vector<MenuTreeItem> children) {
    return {kMenuItemSubMenu, "", std::move(caption), "", std::move(children)};
}
MenuTreeItem Separator() { return {kMenuItemSeparator, "", "", "", {}}; }

// A chain of sub-menus `depth` deep.
std::vector<MenuTreeItem> Nested(std::size_t depth) {
    std::vector<MenuTreeItem> items{Command("leaf", "Leaf")};
    // The leaf is the first level, so the loop wraps it depth - 1 times: Nested(1) is the leaf
    // alone, and Nested(5) is four sub-menus around it.
    for (std::size_t i = 1; i < depth; ++i) items = {SubMenu("Level", std::move(items))};
    return items;
}

// Builds records by hand, so the reader can be tested on forms WriteMenuTree does not produce,
// such as a text count of 0.
void PutNumber(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

TEST(MenuTreeTest, TreesComeBackAsWritten) {
    MenuTree header;
    header.header[1] = 7;
    header.headerTexts[2] = "kept";
    // The trees cover an empty record, header values that must survive, flags with an icon, an
    // empty sub-menu beside a full one, non-ASCII text, and the deepest nesting the reader
    // accepts.
    const std::vector<MenuTree> trees = {
        {},
        header,
        {{}, {}, {Command("save", "Save\tCTRL+S", kMenuItemChecked | kMenuItemDefault, "icons\\save.ico")}},
        {{}, {}, {SubMenu("File", {Command("open", "Open"), Separator(), Command("quit", "Quit", kMenuItemGrayed)}),
                  SubMenu("Empty", {}), Command("help", "Hilfe \xE4\xF6\xFC", kMenuItemDisabled)}},
        {{}, {}, Nested(kMaxMenuTreeDepth)},
    };
    for (const MenuTree& tree : trees) {
        const Bytes bytes = WriteMenuTree(tree);
        const MenuTreeReading read = ReadMenuTree(bytes);
        ASSERT_TRUE(read.tree) << read.error;
        EXPECT_EQ(*read.tree, tree);
        // Bytes after the tree are ignored.
        Bytes longer = bytes;
        // Three extra bytes are too few for even one number, so a reader that went on past the
        // tree would fail here.
        longer.insert(longer.end(), {1, 2, 3});
        EXPECT_EQ(ReadMenuTree(longer).tree, tree);
    }
    EXPECT_EQ(MenuTreeDepth(Nested(5)), 5u);
}

TEST(MenuTreeTest, TextsEndAtTheirCountOrTheirFirstNul) {
    Bytes bytes;
    for (int i = 0; i < 3; ++i) PutNumber(bytes, 0);
    PutNumber(bytes, 0);  // an empty text: count 0
    // The count covers exactly the two units that follow, so this text ends by its count alone.
    PutNumber(bytes, 2);  // "h" without a closing NUL
    bytes.insert(bytes.end(), {'h', 0, 'i', 0});
    PutNumber(bytes, 3);  // "a", NUL, "b": ends at the NUL
    // The reader must still step over the unit after the NUL, or the item count below would be
    // read from the wrong place.
    bytes.insert(bytes.end(), {'a', 0, 0, 0, 'b', 0});
    PutNumber(bytes, 0);  // no items
    const MenuTreeReading read = ReadMenuTree(bytes);
    ASSERT_TRUE(read.tree) << read.error;
    EXPECT_EQ(read.tree->headerTexts[0], "");
    EXPECT_EQ(read.tree->headerTexts[1], "hi");
    EXPECT_EQ(read.tree->headerTexts[2], "a");
}

TEST(MenuTreeTest, MalformedRecordsAreRefusedWithTheirReason) {
    const Bytes good = WriteMenuTree({{}, {}, {SubMenu("File", {Command("open", "Open")})}});
    // Overwrites one little-endian number in a copy of the good record, leaving its length and all
    // other bytes as they were.
    const auto patched = [&](std::size_t at, std::uint32_t v) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (8 * i));
        return bytes;
    };
    // The header: 3 numbers and 3 texts of one NUL each (6 bytes apiece); the count follows.
    const std::size_t count = 12 + 3 * 6;
    // From the item count at 30, this skips the count itself (4), the item's three numbers (12)
    // and its empty command name (6), which gives 52.
    const std::size_t firstCaption = count + 4 + 12 + 6;
    // The caption has a 4-byte count and "File" with its NUL in 10 bytes, then comes the empty
    // icon text of 6, which gives 72.
    const std::size_t childCount = firstCaption + 4 + 2 * 5 + 6;
    // The good record is 122 bytes long, so 88 remain after the item count and 88 / 24 allows 3
    // items. A count of 2 therefore passes the size test and fails only when the second item is
    // read, while 4 is refused at once. Cutting 3 bytes from the end leaves 3 of the last text's 4
    // count bytes, so the number itself is cut short; cutting only 2 would give the reason about a
    // text that is too long.
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "the header is cut short"},
        {"cut in the header texts", Bytes(good.begin(), good.begin() + 14), "the header: cut short"},
        {"no item count", Bytes(good.begin(), good.begin() + count), "the item count is cut short"},
        {"cut inside an item", Bytes(good.begin(), good.end() - 3), "the items: cut short"},
        {"an item count one too high", patched(count, 2), "the items: cut short"},
        {"an item count the bytes cannot hold", patched(count, 4), "the items: more items than the bytes left can hold"},
        {"a huge item count", patched(count, 0xFFFFFFFF), "the items: more items than the bytes left can hold"},
        {"a child count that lies", patched(childCount, 1000), "the items: more items than the bytes left can hold"},
        {"a text count that lies", patched(firstCaption, 0x7FFFFFFF), "the items: a text is longer than the bytes left"},
        {"nested too deep", WriteMenuTree({{}, {}, Nested(kMaxMenuTreeDepth + 1)}),
         "the items: nested deeper than 32"},
    };
    // The exact reason is compared, which shows that the intended check refused the record and not
    // a later one.
    for (const auto& c : cases) {
        const MenuTreeReading read = ReadMenuTree(c.bytes);
        EXPECT_FALSE(read.tree) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

} // namespace
} // namespace lumox::ui
