// A class declared through the binding, used from scripts: dispatch by kind and receiver, the
// default result, stores into read-only members, a closed instance, the fallback to the object's
// own script properties, the dynamic-method hook, class state released after every instance,
// another class's objects made with WrapNew; and the class inventory,
// which lists what the member table holds.
#include "engine/binding/class_binding.h"
#include "engine/binding/class_inventory.h"
#include "engine/binding/closable_instance.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/builtin_classes.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/joined_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace lumox {
namespace {

struct Counter {
    std::int64_t count = 0;
};
using Probe = ClosableInstance<Counter>;

Counter& C(MethodCall& c) { return *c.self<Probe>().open(); }
Counter& C(PropertyCall& c) { return *c.self<Probe>().open(); }

void Add(MethodCall& c) {
    if (const auto n = c.integer(1)) C(c).count += *n;
    else return;  // the default result (null) answers a bad argument
    c.result = Value::Integer(C(c).count);
}
void Close(MethodCall& c) { c.self<Probe>().resource.reset(); }
void Twice(MethodCall& c) {
    if (const auto n = c.truncated(1)) c.result = Value::Integer(*n * 2);
}
void Count(PropertyCall& c) { c.cell = Value::Integer(C(c).count); }
void SetCount(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) C(c).count = c.cell.as.integer;
}
void Doubled(PropertyCall& c) { c.cell = Value::Integer(C(c).count * 2); }

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    auto* probe = new Probe;
    probe->resource.emplace();
    if (const auto start = IntegerArgument(args, 1)) probe->resource->count = *start;
    WrapInstance(engine, result, cls, probe);
}

constexpr std::array kMembers{
    Method("add", Add),
    Method("close", Close),
    Method("twice", Twice, Receiver::ClassObject),
    Property("count", Count, SetCount),
    Getter("doubled", Doubled),
    Constant("LIMIT", 100),
};
constexpr std::array kConstants{GlobalConstant{"$PROBE_ONE", 1}};

constexpr ClassDefinition kProbe{
    .name = "Probe",
    .text = "[object Probe]",
    .members = kMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Probe::Destroy,
    .defaultResult = DefaultResult::Null,
    .constants = kConstants,
    .isLive = Probe::IsLive,
};

void RegisterProbe(Engine& engine) { BindClass(engine, kProbe); }

// A late-bound class: names starting with "say" are answered by its dynamic-method hook, which
// sees the arguments and the preset result; others are declined. Its class state and its
// instances record when they are released.
std::vector<std::string> releases;

struct Speaker {
    ~Speaker() { releases.push_back("instance"); }
};

int Say(MethodCall& c, SymbolId method) {
    const std::string_view name = SymbolName(c.engine, method);
    if (name.substr(0, 3) != "say") return 0;
    const bool preset = c.result.tag == TAG_UNDEFINED;
    c.result = StringFromAnsi(c.engine, std::string(name) + "/" + std::to_string(c.count()) +
                                            (c.instance != nullptr ? "/instance" : "/class") +
                                            (preset ? "" : "/not-preset"));
    return 1;
}
void SayFixed(MethodCall& c) { c.result = StringFromAnsi(c.engine, "fixed"); }
void ConstructSpeaker(Engine& engine, NativeClass* cls, Value*, Value& result) {
    WrapInstance(engine, result, cls, new Speaker);
}
void DestroySpeaker(NativeClass*, void* instance) { delete static_cast<Speaker*>(instance); }
void ReleaseSpeakerState(void* state) {
    releases.push_back("state " + std::to_string(*static_cast<int*>(state)));
    delete static_cast<int*>(state);
}

constexpr std::array kSpeakerMembers{Method("sayFixed", SayFixed)};
constexpr ClassDefinition kSpeaker{
    .name = "Speaker",
    .text = "[object Speaker]",
    .members = kSpeakerMembers,
    .use = ClassObjectUse::Constructor,
    .construct = ConstructSpeaker,
    .destroy = DestroySpeaker,
    .dynamicMethod = Say,
    .releaseState = ReleaseSpeakerState,
};

void RegisterSpeaker(Engine& engine) {
    NativeClass* cls = BindClass(engine, kSpeaker);
    SetClassState(cls, new int(1));
    SetClassState(cls, new int(2));  // releases the first
}

class ClassBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        compiler::InstallCompiler();
        FillBuiltinEntries(registry);
        registry.entries[REG_SCRIPT_HOST] = RegisterProbe;  // any free places of the order
        registry.entries[REG_ENUMERATOR] = RegisterSpeaker;
        ContextOptions options;
        options.registry = &registry;
        context = CreateContext(&options);
        ASSERT_NE(context, nullptr);
        context->engine->traceSink = &trace;
    }
    void TearDown() override {
        if (context == nullptr) return;
        context->engine->traceSink = nullptr;
        DestroyContext(context);
    }
    std::string Run(const std::string& script) {
        trace = {};
        if (RunText(*context, script.c_str()) != 1) return trace.lines + "|failed: " + context->engine->errorBuffer;
        return trace.lines;
    }

    ClassRegistry registry;
    ScriptContext* context = nullptr;
    testing::JoinedTrace trace;
};

TEST_F(ClassBindingTest, MembersAnswerByKindAndReceiver) {
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        {"var p = new Probe(5); var sum = p.add(2); trace(sum, ' ', p.count, ' ', p.doubled, ' ', p.LIMIT, ' ', Probe.LIMIT);",
         "7 7 14 100 100"},
        // A bad argument leaves the default result; stores into read-only members change nothing.
        {"var p = new Probe(); trace(p.add('x') == null, ' ', typeof p.add('x'));"
         "p.count = 4; p.doubled = 1; p.LIMIT = 3; trace(p.count, ' ', p.doubled, ' ', p.LIMIT);",
         "true object\n4 8 100"},
        {"trace(Probe.twice(21), ' ', Probe.twice(2.9), ' ', Probe, ' ', new Probe(), ' ', $PROBE_ONE);",
         "42 4 [object Probe] [object Probe] 1"},
        // Instance members are not the class object's, nor class-object members an instance's.
        {"trace(Probe.add); Probe.add(1);",
         "Warning: using undefined property \"add\"\nundefined\nWarning: unknown method \"add\""},
        {"var p = new Probe(); p.twice(1);", "Warning: unknown method \"twice\""},
        // Unknown names are the object's own script properties, per instance.
        {"var p = new Probe(); var q = new Probe(); p.extra = 5; trace(p.extra, ' ', q.extra);",
         "Warning: using undefined property \"extra\"\n5 undefined"},
        // A closed instance answers only toString; its members fall through to script properties.
        {"var p = new Probe(3); p.close(); trace(p, ' ', p.count); p.add(1);",
         "Warning: using undefined property \"count\"\n[object Probe] undefined\nWarning: unknown method \"add\""},
        {"Probe(1);", "Warning: call a undefined function"},
        // A class without properties (Dll) keeps no stores; one with properties keeps them.
        {"Dll.extra = 5; trace(Dll.extra); Probe.extra = 6; trace(Probe.extra);",
         "Warning: using undefined property \"extra\"\nWarning: using undefined property \"extra\"\nundefined\n6"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.trace) << c.script;
}

TEST_F(ClassBindingTest, UnlistedMethodsReachTheDynamicHookAfterTheTable) {
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        {"var s = new Speaker(); trace(s.sayHello(1, 2), ' ', s.sayFixed(), ' ', Speaker.sayIt());",
         "sayHello/2/instance fixed sayIt/0/class"},
        // toString stays the binding's; declined names fall back to the object's script properties.
        {"var s = new Speaker(); s.other = function() { return 'own'; }; trace(s, ' ', s.other());",
         "[object Speaker] own"},
        {"var s = new Speaker(); s.missing();", "Warning: unknown method \"missing\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.trace) << c.script;
}

TEST_F(ClassBindingTest, ClassStateIsReleasedOnceAfterEveryInstance) {
    Engine& engine = *context->engine;
    NativeClass* cls = BoundClass(engine, kSpeaker);
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(ClassState(cls), nullptr);
    EXPECT_EQ(*static_cast<int*>(ClassState(cls)), 2);
    EXPECT_EQ(ClassState(BoundClass(engine, kProbe)), nullptr);
    ASSERT_EQ(Run("var kept = new Speaker();"), "");
    releases.clear();
    context->engine->traceSink = nullptr;
    DestroyContext(context);
    context = nullptr;
    EXPECT_EQ(releases, (std::vector<std::string>{"instance", "state 2"}));
}

TEST_F(ClassBindingTest, ObjectsOfAClassAreMadeAndRecognisedThroughItsDefinition) {
    Value made = WrapNew(*context->engine, kProbe, new Probe);
    ASSERT_EQ(made.tag, TAG_NATIVE);
    EXPECT_NE(InstanceOf<Probe>(made, kProbe), nullptr);
    EXPECT_EQ(InstanceOf<Probe>(context->engine->globals.cells[Intern(*context->engine, "Probe")], kProbe), nullptr);
    // Once the global holds something else, no object of the class can be made.
    ASSERT_EQ(Run("Probe = 1;"), "");
    EXPECT_EQ(WrapNew(*context->engine, kProbe, new Probe).tag, TAG_NULL);
}

TEST_F(ClassBindingTest, TheInventoryListsTheMemberTablesAndTheGlobals) {
    const std::vector<InventoryEntry> inventory = ClassInventory(*context->engine);
    const auto entry = [&](std::string_view name) {
        const auto found = std::find_if(inventory.begin(), inventory.end(),
                                        [&](const InventoryEntry& e) { return e.name == name; });
        return found != inventory.end() ? &*found : nullptr;
    };
    const InventoryEntry* probe = entry("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->kind, "class");
    EXPECT_EQ(probe->text, "[object Probe]");
    ASSERT_EQ(probe->members.size(), kMembers.size());
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        EXPECT_EQ(probe->members[i].name, kMembers[i].info.name);
        EXPECT_EQ(probe->members[i].kind, kMembers[i].info.kind);
        EXPECT_EQ(probe->members[i].receiver, kMembers[i].info.receiver);
    }
    ASSERT_NE(entry("$PROBE_ONE"), nullptr);
    EXPECT_EQ(entry("$PROBE_ONE")->kind, "constant");
    EXPECT_EQ(entry("$PROBE_ONE")->text, "1");
    // Built-ins describe the tables they dispatch on.
    ASSERT_NE(entry("Array"), nullptr);
    const auto& array = entry("Array")->members;
    EXPECT_TRUE(std::any_of(array.begin(), array.end(), [](const MemberInfo& m) {
        return m.name == "length" && m.kind == MemberKind::ReadWrite;
    }));
    ASSERT_NE(entry("parseInt"), nullptr);
    EXPECT_EQ(entry("parseInt")->kind, "function");
    // The JSON form names every member with its kind.
    const std::string json = InventoryJson(inventory);
    EXPECT_NE(json.find("{\"name\": \"doubled\", \"kind\": \"read-only\", \"on\": \"instance\"}"), std::string::npos);
    EXPECT_NE(json.find("{\"name\": \"twice\", \"kind\": \"method\", \"on\": \"class\"}"), std::string::npos);
}

} // namespace
} // namespace lumox
