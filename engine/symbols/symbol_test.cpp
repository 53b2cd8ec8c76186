/*
 * Checks that ids are dense and case-sensitive, that the global table grows in steps, and that
 * names can be found from ids. The expected numbers count the five names a new engine already
 * holds.
 */
#include "engine/symbols/symbol_table.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

using SymbolTest = testing::EngineTest;

TEST_F(SymbolTest, FirstFiveNamesAndDenseIds) {
    const char* first[] = {"__proto__", "prototype", "toSource", "toString", "valueOf"};
    for (SymbolId id = 0; id < 5; ++id) {
        EXPECT_EQ(SymbolName(e(), id), first[id]);
        EXPECT_EQ(Sym(first[id]), id);
    }
    EXPECT_EQ(e().idToString, 3);
    EXPECT_EQ(Sym("fresh"), 5);
    EXPECT_EQ(Sym("Fresh"), 6);  // case-sensitive
    EXPECT_EQ(Sym("fresh"), 5);
    // The explicit length keeps the zero byte, so this is a three-byte name and not "a".
    EXPECT_EQ(Sym(std::string_view("a\0b", 3)), 7);
    EXPECT_EQ(SymbolName(e(), 7), std::string_view("a\0b", 3));
}

TEST_F(SymbolTest, GlobalSlotsGrowBy1024AndStartUndefined) {
    EXPECT_EQ(e().globals.capacity, 1024u);
    for (int i = 0; i < 1500; ++i) Sym(Numbered("g", i));
    EXPECT_EQ(e().globals.capacity, 2048u);
    // 5 names from the start plus 1500 new ones; passing 1024 forces one growth step to 2048.
    EXPECT_EQ(e().globals.count, 1505u);
    EXPECT_EQ(e().globals.cells[1504].tag, TAG_UNDEFINED);
}

TEST_F(SymbolTest, NameFoundWithoutTheSlotShortcutAndUnknownIds) {
    const SymbolId id = Sym("variable");
    e().globals.cells[id] = Value::Integer(3);  // the back pointer is gone
    EXPECT_EQ(SymbolName(e(), id), "variable");
    // Undefined again, but with payload 0, so the name still has to come from the scan.
    e().globals.cells[id] = Value::Undefined();
    EXPECT_EQ(SymbolName(e(), id), "variable");
    EXPECT_EQ(SymbolName(e(), 99999), "???");
    EXPECT_EQ(SymbolName(e(), -1), "???");
}

} // namespace
} // namespace lumox
