// The lifetime of native instances: destroyed exactly once, by the collector, by deletion of the
// variable holding them, by unpinning, or at engine destruction.
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/pins/pin.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

// Captureless lambdas convert to the plain function pointers of the descriptor but can keep no
// state, so the callbacks record what they see in these globals. SetUp resets both for each test.
std::vector<void*> destroyedInstances;
int releasedUserData = 0;

class NativeHandleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        destroyedInstances.clear();
        releasedUserData = 0;
        cls = NewClass(e());
        cls->destroy = [](NativeClass*, void* instance) { destroyedInstances.push_back(instance); };
        cls->userData = &releasedUserData;
        cls->releaseUserData = [](void* data) { ++*static_cast<int*>(data); };
        e().tagClasses[TAG_NATIVE] = cls;
    }
    NativeClass* cls = nullptr;
    // Only the addresses serve, as distinct instance pointers; the class's destroy frees nothing.
    int a = 0, b = 0;
};

// A handle held only by a C++ local is not reachable for the collector, so &b is destroyed while
// the global keeps &a alive.
TEST_F(NativeHandleTest, CollectorDestroysDeadInstances) {
    WrapInstance(e(), Global("kept"), cls, &a);
    Value dropped;
    WrapInstance(e(), dropped, cls, &b);
    Collect(e());
    EXPECT_EQ(destroyedInstances, std::vector<void*>{&b});
}

// The finalizer still runs for a handle whose instance is gone, which is why the list ends as &a,
// then null.
TEST_F(NativeHandleTest, DeletedInstanceIsDestroyedAtOnceAndTheHandleLaterWithNull) {
    Value v;
    WrapInstance(e(), v, cls, &a);
    DestroyInstance(v.as.native);
    EXPECT_EQ(destroyedInstances, std::vector<void*>{&a});
    EXPECT_EQ(v.as.native->instance, nullptr);
    DestroyInstance(v.as.native);  // only once
    EXPECT_EQ(destroyedInstances.size(), 1u);
    Collect(e());
    EXPECT_EQ(destroyedInstances, (std::vector<void*>{&a, nullptr}));
}

// The local v does not keep the handle alive, so the empty list after Collect is the pin's doing.
// Unpinning then destroys the instance without waiting for a collection.
TEST_F(NativeHandleTest, PinsKeepValuesAliveAndUnpinningDestroys) {
    Value v;
    WrapInstance(e(), v, cls, &a);
    Pin* pin = PinValue(e(), v);
    EXPECT_EQ(pin->marker, kPinMarker);
    EXPECT_EQ(pin->self, pin);
    EXPECT_TRUE(IsPin(e(), pin));
    Collect(e());
    EXPECT_TRUE(destroyedInstances.empty());
    UnpinValue(e(), pin);
    EXPECT_EQ(destroyedInstances, std::vector<void*>{&a});
    EXPECT_FALSE(IsPin(e(), pin));
    int notAPin = 0;
    UnpinValue(e(), reinterpret_cast<Pin*>(&notAPin));  // ignored
    Pin* second = PinValue(e(), StringFromAnsi(e(), "kept"));
    Pin* third = PinValue(e(), Value::Integer(1));
    UnpinValue(e(), second);  // unlinking from the middle keeps the list whole
    EXPECT_TRUE(IsPin(e(), third));
    // The newest pin heads the list: third, then second. With the first pin already gone, removing
    // second leaves third alone with a null next.
    EXPECT_EQ(e().pins, third);
    EXPECT_EQ(third->next, nullptr);
}

// One instance is both global and pinned, the other unreachable, yet two entries are expected: one
// for each. The count is checked and not the order, which is left open. The class's user data is
// released once, however many instances there were.
TEST_F(NativeHandleTest, EngineDestructionDestroysEveryInstanceAndReleasesClasses) {
    WrapInstance(e(), Global("x"), cls, &a);
    PinValue(e(), Global("x"));
    Value loose;
    WrapInstance(e(), loose, cls, &b);
    DestroyEngine(engine);
    engine = nullptr;
    ASSERT_EQ(destroyedInstances.size(), 2u);
    EXPECT_EQ(releasedUserData, 1);
}

} // namespace
} // namespace lumox
