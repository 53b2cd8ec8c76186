/*
 * These tests drive GetProperty and SetProperty over natives, strings, numbers, functions and
 * arrays, and check both the values found and the exact warning texts. Each test builds its own
 * classes and, for non-native values, installs them in the engine's tagClasses before reading.
 * Several checks compare object pointers, because what __proto__ returns or replaces matters as
 * much as the values reached through it.
 */
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/functions/function_records.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

// The fixture interns the two common names after the base class has set up the engine. By
// convention answer is handled by a class callback, while extra has to be stored in an object.
class PropertyTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        answer = Sym("answer");
        extra = Sym("extra");
    }
    // The value of v.name as an integer; -1 when not found, -2 when not an integer.
    std::int64_t Read(const Value& v, SymbolId id) {
        // The two negative results are distinct so that a missing name is not confused with a
        // value of the wrong type; the tests therefore store only non-negative integers.
        Value out;
        if (!GetProperty(e(), v, id, out)) return -1;
        return out.tag == TAG_INTEGER ? out.as.integer : -2;
    }
    NativeClass* ClassWithProperty() {
        NativeClass* cls = NewClass(e());
        // The lambda captures nothing, so that it converts to a plain function pointer, and it
        // must intern the name again rather than use the fixture's field. It returns 1 for a write
        // to answer too, which ends that write without storing anything.
        cls->property = [](Engine& engine, NativeClass*, void*, SymbolId id, int mode, Value& cell) {
            if (id != Intern(engine, "answer")) return 0;
            if (mode == PROPERTY_GET) cell = Value::Integer(42);
            return 1;
        };
        return cls;
    }
    // Every instance wraps the same address. The tests tell instances apart by their handles and
    // property objects, not by this pointer.
    Value Instance(NativeClass* cls) {
        Value v;
        WrapInstance(e(), v, cls, &instanceData);
        return v;
    }
    SymbolId answer = 0, extra = 0;
    int instanceData = 0;
};

TEST_F(PropertyTest, NativeInstancesAskTheClassThenTheirOwnObject) {
    NativeClass* cls = ClassWithProperty();
    const Value a = Instance(cls), b = Instance(cls);
    Value classObject;
    // A null instance makes the class object, whose handle has no property object of its own; that
    // is what sends the later writes to the prototype.
    WrapInstance(e(), classObject, cls, nullptr);
    EXPECT_EQ(Read(a, answer), 42);
    SetProperty(e(), a, extra, Value::Integer(5));
    EXPECT_EQ(Read(a, extra), 5);
    EXPECT_EQ(Read(b, extra), -1);  // another instance does not see it
    // Stored on the class object, it lands in the class prototype: every instance sees it.
    SetProperty(e(), classObject, Sym("shared"), Value::Integer(6));
    EXPECT_EQ(Read(b, Sym("shared")), 6);
    EXPECT_EQ(Read(a, Sym("shared")), 6);
    // __proto__ reads the own property object, or the class prototype for the class object.
    Value proto;
    ASSERT_TRUE(GetProperty(e(), a, e().idProto, proto));
    EXPECT_EQ(proto.as.object, a.as.native->properties);
    ASSERT_TRUE(GetProperty(e(), classObject, e().idProto, proto));
    EXPECT_EQ(proto.as.object, cls->prototype);
    EXPECT_TRUE(sink.texts.empty());
    // The callback declines __proto__, so the write reaches the type check, which refuses an
    // integer and leaves the object in place.
    SetProperty(e(), a, e().idProto, Value::Integer(1));
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Warning: can't set property \"__proto__\" with a wrong type"});
    ScriptObject* replacement = NewObject(e());
    SetProperty(e(), a, e().idProto, Value::Object(replacement));
    EXPECT_EQ(a.as.native->properties, replacement);
}

// A class without a callback refuses writes from script, yet reads still reach its prototype,
// which is filled here directly with ObjectPut.
TEST_F(PropertyTest, NativeWithoutPropertySlotWarnsAndStoresNothing) {
    NativeClass* cls = NewClass(e());
    const Value a = Instance(cls);
    SetProperty(e(), a, extra, Value::Integer(5));
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Warning: using undefined property \"extra\""});
    EXPECT_EQ(Read(a, extra), -1);
    ObjectPut(e(), cls->prototype, Sym("method"), Value::Integer(9));  // the prototype still serves
    EXPECT_EQ(Read(a, Sym("method")), 9);
}

TEST_F(PropertyTest, PrimitivesUseTheirTagClassAndPropertyObjects) {
    NativeClass* stringClass = NewClass(e());
    e().tagClasses[TAG_STRING] = stringClass;
    ObjectPut(e(), stringClass->prototype, Sym("inherited"), Value::Integer(3));
    const Value s = Str("text");
    EXPECT_EQ(Read(s, Sym("inherited")), 3);
    // The inherited name came straight from the class prototype, so the read created no property
    // object; the write below does.
    EXPECT_EQ(s.as.string->properties, nullptr);
    SetProperty(e(), s, extra, Value::Integer(4));
    ASSERT_NE(s.as.string->properties, nullptr);
    EXPECT_EQ(Read(s, extra), 4);
    EXPECT_EQ(Read(s, Sym("inherited")), 3);  // through the property object's __proto__
    Value proto;
    // A fresh string is used so that the property object has to be created by the read of
    // __proto__ itself.
    ASSERT_TRUE(GetProperty(e(), Str("other"), e().idProto, proto));  // made on demand
    Value protoOfProto;
    // Reading the slot with ObjectGet shows the link stored inside the object, whereas GetProperty
    // on the string would return the object.
    ObjectGet(e(), proto.as.object, e().idProto, protoOfProto);
    EXPECT_EQ(protoOfProto.as.object, stringClass->prototype);

    // Numbers and booleans store nothing; undefined, null and symbols have no properties.
    NativeClass* numberClass = NewClass(e());
    e().tagClasses[TAG_INTEGER] = numberClass;
    ObjectPut(e(), numberClass->prototype, Sym("inherited"), Value::Integer(8));
    EXPECT_EQ(Read(Value::Integer(1), Sym("inherited")), 8);
    // The sink is emptied so that the comparison below counts exactly one warning for each of the
    // five values.
    sink.texts.clear();
    // The integer has a tag class by now and is refused all the same, because that class has no
    // callback and integers have no property object field.
    for (const Value& v : {Value::Integer(1), Value::Boolean(true), Value::Undefined(), Value::Null(), Value::Symbol(1)}) {
        SetProperty(e(), v, extra, Value::Integer(1));
    }
    EXPECT_EQ(sink.texts, std::vector<std::string>(5, "Warning: using undefined property \"extra\""));
    EXPECT_EQ(Read(Value::Undefined(), e().idToString), -1);
    EXPECT_EQ(Read(Value::Null(), extra), -1);
}

// Reading __proto__ of a function gives the object that holds its own properties, so whatever is
// stored on f is inherited by objects linked to it.
TEST_F(PropertyTest, FunctionsActAsTheirOwnPrototypeObject) {
    NativeClass* functionClass = NewClass(e());
    e().tagClasses[TAG_FUNCTION] = functionClass;
    const Value f = Value::Function(NewClosure(e(), nullptr));
    EXPECT_EQ(Read(f, e().idPrototype), -1);  // `prototype` is an ordinary name
    SetProperty(e(), f, Sym("x"), Value::Integer(1));
    Value proto;
    ASSERT_TRUE(GetProperty(e(), f, e().idProto, proto));
    EXPECT_EQ(proto.as.object, f.as.function->properties);
    // An object made by `new f()` gets that object as its prototype and inherits x.
    ScriptObject* made = NewObject(e());
    ObjectPut(e(), made, e().idProto, proto);
    // The lookup misses in made, follows its __proto__ slot to the function's property object and
    // finds x there.
    EXPECT_EQ(Read(Value::Object(made), Sym("x")), 1);
    sink.texts.clear();
    SetProperty(e(), f, e().idProto, Str("no"));
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Warning: can't set property \"__proto__\" with a wrong type"});
    ScriptObject* other = NewObject(e());
    SetProperty(e(), f, e().idProto, Value::Object(other));
    // The function now uses the very object assigned, not a copy of it.
    EXPECT_EQ(f.as.function->properties, other);
}

TEST_F(PropertyTest, TagClassPropertyOperationGetsTheValueItself) {
    NativeClass* arrayClass = NewClass(e());
    // For a tag class the instance argument points to a Value, not to a native instance, hence the
    // cast. The callback answers only reads of length and returns 0 for the rest.
    arrayClass->property = [](Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
        if (id != Intern(engine, "length") || mode != PROPERTY_GET) return 0;
        cell = Value::Integer(static_cast<std::int64_t>(static_cast<Value*>(instance)->as.array->length));
        return 1;
    };
    e().tagClasses[TAG_ARRAY] = arrayClass;
    ArrayRecord* a = NewArray(e());
    // Writing position 4 of an empty array makes its length 5, which the callback then reports.
    ArrayPut(e(), a, 4, Value::Null());
    EXPECT_EQ(Read(Value::Array(a), Sym("length")), 5);
    // The callback declines this write, so the value goes into the array's property object.
    SetProperty(e(), Value::Array(a), Sym("tag"), Value::Integer(2));
    EXPECT_EQ(Read(Value::Array(a), Sym("tag")), 2);
}

} // namespace
} // namespace lumox
