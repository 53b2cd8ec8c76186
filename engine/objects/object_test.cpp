/*
 * Checks script objects through their public operations and by looking directly at slots, ids and
 * the index pointer. The tests cover slot reuse, prototype lookup, access by position and by
 * string, and the enumeration order. The fixture's helpers reduce a lookup to one integer and an
 * enumeration to a list of strings, so most checks fit on one line.
 */
#include "engine/objects/script_object.h"
#include "engine/name_hash.h"
#include "engine/testing/test_engine.h"

#include <set>

namespace lumox {
namespace {

// Get and GetKey return the stored integer, -1 when nothing is found and -2 when the value found
// is not an integer. Tests therefore store non-negative integers, as a stored -1 would look like a
// miss.
class ObjectTest : public testing::EngineTest {
protected:
    std::int64_t Get(const ScriptObject* o, SymbolId id) {
        Value v;
        return ObjectGet(e(), o, id, v) ? (v.tag == TAG_INTEGER ? v.as.integer : -2) : -1;
    }
    std::int64_t GetKey(const ScriptObject* o, const Value& key) {
        Value v;
        return ObjectGetByKey(e(), o, key, v) ? (v.tag == TAG_INTEGER ? v.as.integer : -2) : -1;
    }
    std::vector<std::string> Names(ScriptObject* o) {
        std::vector<std::string> names;
        Value name;
        // Stops at the first position without a name. The call also builds the object's name
        // index, so later puts and deletes in the same test have to maintain it.
        for (std::uint32_t i = 0; ObjectEnumName(e(), o, i, name); ++i) names.push_back(Text(name));
        return names;
    }
};

TEST_F(ObjectTest, SlotsKeepInsertionOrderAndDeletedSlotsAreReused) {
    ScriptObject* o = NewObject(e());
    const SymbolId a = Sym("a"), b = Sym("b"), c = Sym("c"), d = Sym("d");
    ObjectPut(e(), o, a, Value::Integer(1));
    ObjectPut(e(), o, b, Value::Integer(2));
    ObjectPut(e(), o, c, Value::Integer(3));
    ObjectPut(e(), o, a, Value::Integer(10));  // overwrite in place
    // Three names and four puts: the second put of a must not add a slot.
    ASSERT_EQ(o->slotCount, 3u);
    EXPECT_EQ(o->slots[0].id, a);
    EXPECT_EQ(Get(o, a), 10);
    ObjectDelete(e(), o, a);
    ObjectDelete(e(), o, c);
    EXPECT_EQ(o->slots[0].id, kDeletedSlot);
    EXPECT_EQ(Get(o, a), -1);
    // Slots 0 and 2 are free at this point, and d takes 2, so slot 0 stays deleted.
    ObjectPut(e(), o, d, Value::Integer(4));  // goes into the LAST deleted slot met
    EXPECT_EQ(o->slotCount, 3u);
    EXPECT_EQ(o->slots[2].id, d);
    ObjectDelete(e(), o, Sym("absent"));
    EXPECT_EQ(o->slotCount, 3u);
}

TEST_F(ObjectTest, PrototypeLinkIsTheProtoSlotHoldingAnObject) {
    ScriptObject* base = NewObject(e());
    ScriptObject* derived = NewObject(e());
    const SymbolId x = Sym("x");
    ObjectPut(e(), base, x, Value::Integer(7));
    // Assigning an object to the proto symbol is all it takes to link the two; x is then found in
    // base through derived.
    ObjectPut(e(), derived, e().idProto, Value::Object(base));
    EXPECT_EQ(Get(derived, x), 7);
    ObjectPut(e(), derived, x, Value::Integer(8));  // puts touch the object itself only
    EXPECT_EQ(Get(base, x), 7);
    EXPECT_EQ(Get(derived, x), 8);

    ScriptObject* numberProto = NewObject(e());
    // An integer under the same symbol must not be followed as a link, yet it can still be read
    // back like any other value.
    ObjectPut(e(), numberProto, e().idProto, Value::Integer(5));  // an ordinary property
    EXPECT_EQ(Get(numberProto, x), -1);
    EXPECT_EQ(Get(numberProto, e().idProto), 5);
}

// Covers a loop of two objects and an object that is its own prototype. A lookup that followed
// links without limit would hang here rather than fail.
TEST_F(ObjectTest, PrototypeCycleEndsTheLookup) {
    ScriptObject* a = NewObject(e());
    ScriptObject* b = NewObject(e());
    ObjectPut(e(), a, e().idProto, Value::Object(b));
    ObjectPut(e(), b, e().idProto, Value::Object(a));
    EXPECT_EQ(Get(a, Sym("missing")), -1);
    ScriptObject* self = NewObject(e());
    ObjectPut(e(), self, e().idProto, Value::Object(self));
    EXPECT_EQ(Get(self, Sym("missing")), -1);
}

TEST_F(ObjectTest, IntegerKeysArePositionsAndAppendUnnamedSlots) {
    ScriptObject* o = NewObject(e());
    // Storing at 3 in an empty object creates slots 0 to 3, of which the first three hold
    // undefined.
    ObjectPutByKey(e(), o, Value::Integer(3), Value::Integer(1));
    ASSERT_EQ(o->slotCount, 4u);
    for (int k = 0; k < 3; ++k) {
        // Starts as null so that the undefined seen below must have been written by the call.
        Value v = Value::Null();
        EXPECT_TRUE(ObjectGetByKey(e(), o, Value::Integer(k), v));
        EXPECT_EQ(v.tag, TAG_UNDEFINED);
        EXPECT_EQ(o->slots[k].id, kUnnamedSlot);
    }
    EXPECT_EQ(GetKey(o, Value::Integer(3)), 1);
    EXPECT_EQ(GetKey(o, Value::Integer(4)), -1);
    EXPECT_EQ(GetKey(o, Value::Integer(-1)), -1);
    // Unnamed slots are not __proto__: an object stored by position is no prototype link.
    ScriptObject* other = NewObject(e());
    ObjectPut(e(), other, Sym("y"), Value::Integer(9));
    ObjectPutByKey(e(), o, Value::Integer(0), Value::Object(other));
    EXPECT_EQ(Get(o, Sym("y")), -1);
    EXPECT_TRUE(Names(o).empty());

    // A position selects a slot whatever its name.
    ObjectPut(e(), o, Sym("named"), Value::Integer(5));
    // Unnamed slots are not reused for names, so "named" is appended as slot 4 after the four
    // existing ones.
    EXPECT_EQ(GetKey(o, Value::Integer(4)), 5);
    ObjectPutByKey(e(), o, Value::Integer(4), Value::Integer(6));
    EXPECT_EQ(Get(o, Sym("named")), 6);
    ObjectDeleteByKey(e(), o, Value::Integer(4));
    EXPECT_EQ(Get(o, Sym("named")), -1);
    // Storing by position into a deleted slot keeps the value out of reach of name puts.
    ObjectPutByKey(e(), o, Value::Integer(4), Value::Integer(11));
    ObjectPut(e(), o, Sym("later"), Value::Integer(12));
    EXPECT_EQ(GetKey(o, Value::Integer(4)), 11);
    // Slot 4 lost its name but kept its value 11, so "later" had to be appended as slot 5, which
    // makes six.
    EXPECT_EQ(o->slotCount, 6u);
}

TEST_F(ObjectTest, StringKeysUseTheNameIndex) {
    ScriptObject* o = NewObject(e());
    ObjectPut(e(), o, Sym("alpha"), Value::Integer(1));
    EXPECT_EQ(o->nameIndex, nullptr);  // built only on first use
    EXPECT_EQ(GetKey(o, Str("alpha")), 1);
    ASSERT_NE(o->nameIndex, nullptr);
    ObjectPutByKey(e(), o, Str("beta"), Value::Integer(2));  // interned and added to the index
    EXPECT_EQ(Get(o, Sym("beta")), 2);
    EXPECT_EQ(GetKey(o, Str("beta")), 2);
    // String and symbol keys must agree on the slot, although one goes through the index and the
    // other through the id.
    EXPECT_EQ(GetKey(o, Value::Symbol(Sym("beta"))), 2);
    ObjectDeleteByKey(e(), o, Str("alpha"));
    EXPECT_EQ(GetKey(o, Str("alpha")), -1);
    EXPECT_EQ(Get(o, Sym("alpha")), -1);
    EXPECT_EQ(GetKey(o, Str("gamma")), -1);
    // A double is not converted to a position. Integer key 0 would find the deleted slot and give
    // -2, not -1.
    EXPECT_EQ(GetKey(o, Value::Number(0.0)), -1);  // other key types read undefined
    ObjectPutByKey(e(), o, Value::Boolean(true), Value::Integer(3));
    // The two slots are the deleted alpha and beta; the put with a boolean key stored nothing.
    EXPECT_EQ(o->slotCount, 2u);
}

TEST_F(ObjectTest, EnumerationFollowsTheNameIndexBuckets) {
    ScriptObject* o = NewObject(e());
    std::vector<std::string> inserted;
    // With 300 names and 128 buckets some buckets must hold several nodes, so the order within a
    // bucket is tested as well.
    for (int i = 0; i < 300; ++i) {
        inserted.push_back(Numbered("p", i));
        ObjectPut(e(), o, Sym(inserted.back()), Value::Integer(i));
    }
    // Deleted before the first enumeration; the slot remains, but its name must not be listed.
    ObjectDelete(e(), o, Sym("p7"));
    const std::vector<std::string> names = Names(o);
    ASSERT_EQ(names.size(), 299u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("p7"), 0u);
    // Bucket by bucket; newest first within a bucket.
    std::uint32_t previousBucket = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The mask repeats the index's own bucket choice and has to change together with
        // kNameIndexBuckets.
        const std::uint32_t bucket = NameHash(names[i]) & 127u;
        ASSERT_GE(bucket, previousBucket);
        // The test on i keeps the first name from being compared with a predecessor that does not
        // exist, since previousBucket starts as a valid bucket number.
        if (i > 0 && bucket == previousBucket) {
            // Nodes go in at the head of a bucket, so higher numbers come first; substr(1) drops
            // the "p" before the comparison.
            EXPECT_GT(std::stoi(names[i - 1].substr(1)), std::stoi(names[i].substr(1)));
        }
        previousBucket = bucket;
    }
    EXPECT_NE(names, std::vector<std::string>(inserted.begin(), inserted.begin() + 299));
    // Names added after the index exists are enumerated too.
    ObjectPut(e(), o, Sym("late"), Value::Integer(1));
    // 299 names remained after p7 was deleted, and the new one makes 300.
    EXPECT_EQ(Names(o).size(), 300u);
}

} // namespace
} // namespace lumox
