// Object references handed to the movie: numbers from a counter, looked up, never dereferenced.
#include "engine/heap/heap.h"
#include "shell/bridge/reference_table.h"
#include "shell/bridge/tests/codec_test_support.h"
#include "shell/bridge/value_encoder.h"

#include <gtest/gtest.h>

namespace lumox::bridge {
namespace {

using testing::CodecTest;
using testing::Narrow;

TEST_F(CodecTest, NativesCrossAsNumbersFromACounter) {
    ReferenceTable table(*engine);
    const Value a = NewNative();
    const Value b = NewNative();
    EXPECT_EQ(Narrow(encodeValue(*engine, a, &table)), "<number>1</number>");
    EXPECT_EQ(Narrow(encodeValue(*engine, b, &table)), "<number>2</number>");
    // The same object keeps its number while its entry lives.
    EXPECT_EQ(Narrow(encodeValue(*engine, a, &table)), "<number>1</number>");
    EXPECT_EQ(table.size(), 2u);
    ASSERT_TRUE(table.find(2));
    EXPECT_EQ(table.find(2)->as.native, b.as.native);
    EXPECT_TRUE(table.findValue(Value::Number(1.0)));
    EXPECT_FALSE(table.findValue(Value::Number(1.5)));
    EXPECT_FALSE(table.findValue(Value::Boolean(true)));
    // Without a table a native cannot cross.
    EXPECT_EQ(Narrow(encodeValue(*engine, a, nullptr)), "<null/>");
}

TEST_F(CodecTest, NumbersThatNameNoLiveEntryAreNoReferences) {
    ReferenceTable table(*engine);
    const Value a = NewNative();
    ASSERT_EQ(table.issue(a), 1);
    for (std::int64_t number : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{2},
                                static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(a.as.native))}) {
        EXPECT_FALSE(table.find(number)) << number;
        EXPECT_FALSE(table.remove(number)) << number;
    }
    EXPECT_FALSE(table.issue(Value::Integer(1)));
    EXPECT_EQ(destroyed, 0);
}

TEST_F(CodecTest, RemovingDestroysOnceAndNumbersAreNotReused) {
    ReferenceTable table(*engine);
    Value& held = Global("held");  // a script variable holds the object too
    held = NewNative();
    ASSERT_EQ(table.issue(held), 1);
    EXPECT_TRUE(table.remove(1));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(held.as.native->instance, nullptr);
    EXPECT_FALSE(table.remove(1));
    EXPECT_FALSE(table.find(1));
    // Crossing again after the entry ended gives a fresh number.
    EXPECT_EQ(table.issue(held), 2);
    Collect(*engine);
    held = Value::Undefined();
    Collect(*engine);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CodecTest, PinnedNativesSurviveCollection) {
    ReferenceTable table(*engine);
    ASSERT_EQ(table.issue(NewNative()), 1);
    Collect(*engine);
    EXPECT_EQ(destroyed, 0);
    ASSERT_TRUE(table.find(1));
    EXPECT_NE(table.find(1)->as.native->instance, nullptr);
    EXPECT_TRUE(table.remove(1));
    EXPECT_EQ(destroyed, 1);
}

} // namespace
} // namespace lumox::bridge
