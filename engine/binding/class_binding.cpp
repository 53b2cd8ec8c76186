#include "engine/binding/class_binding.h"

#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <algorithm>
#include <new>
#include <utility>

namespace lumox {
namespace {

// The user data of a bound class: its definition, its members by symbol (sorted for lookup) and
// the class's own state.
struct BoundMembers {
    const ClassDefinition* definition;
    std::vector<std::pair<SymbolId, const Member*>> bySymbol;
    void* state = nullptr;
};

const BoundMembers* BoundOf(const NativeClass* cls) { return static_cast<const BoundMembers*>(cls->userData); }

void ReleaseState(const ClassDefinition& definition, void* state) {
    if (state != nullptr && definition.releaseState != nullptr) definition.releaseState(state);
}

void ReleaseBound(void* userData) {
    auto* bound = static_cast<BoundMembers*>(userData);
    ReleaseState(*bound->definition, bound->state);
    delete bound;
}

const Member* Find(const NativeClass* cls, SymbolId id) {
    const auto& table = BoundOf(cls)->bySymbol;
    const auto found = std::lower_bound(table.begin(), table.end(), id,
                                        [](const auto& entry, SymbolId key) { return entry.first < key; });
    return found != table.end() && found->first == id ? found->second : nullptr;
}

bool Answers(const Member& member, const void* instance) {
    switch (member.info.receiver) {
    case Receiver::Instance: return instance != nullptr;
    case Receiver::ClassObject: return instance == nullptr;
    case Receiver::Both: return true;
    }
    return false;
}

bool Live(const ClassDefinition& definition, void* instance) {
    return instance == nullptr || definition.isLive == nullptr || definition.isLive(instance);
}

int Invoke(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    const ClassDefinition& definition = *BoundOf(cls)->definition;
    const bool live = Live(definition, instance);
    if (method == engine.idToString) {
        if (instance != nullptr && live && definition.instanceText != nullptr) {
            MethodCall call{engine, cls, instance, result, args};
            definition.instanceText(call);
        } else {
            result = StringFromAnsi(engine, definition.text);
        }
        return 1;
    }
    const Member* member = Find(cls, method);
    if (member == nullptr) {
        if (definition.dynamicMethod == nullptr || !live) return 0;
        result = definition.defaultResult == DefaultResult::Null ? Value::Null() : Value::Undefined();
        MethodCall call{engine, cls, instance, result, args};
        return definition.dynamicMethod(call, method);
    }
    if (member->info.kind != MemberKind::Method || !Answers(*member, instance)) return 0;
    // A closed instance answers nothing but toString; class-object members still work on it.
    if (!live && member->info.receiver != Receiver::Both) return 0;
    result = definition.defaultResult == DefaultResult::Null ? Value::Null() : Value::Undefined();
    MethodCall call{engine, cls, live ? instance : nullptr, result, args};
    member->method(call);
    return 1;
}

int Property(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell) {
    const ClassDefinition& definition = *BoundOf(cls)->definition;
    if (!Live(definition, instance)) return 0;
    const Member* member = Find(cls, id);
    if (member != nullptr && member->info.kind != MemberKind::Method && Answers(*member, instance)) {
        if (mode == PROPERTY_GET) {
            if (member->info.kind == MemberKind::Constant) {
                cell = Value::Integer(member->constant);
            } else {
                PropertyCall call{engine, cls, instance, cell};
                member->get(call);
            }
        } else if (member->info.kind == MemberKind::ReadWrite) {
            PropertyCall call{engine, cls, instance, cell};
            member->set(call);
        }
        return 1;
    }
    if (definition.dynamicProperty != nullptr) return definition.dynamicProperty(engine, cls, instance, id, mode, cell);
    return 0;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const ClassDefinition& definition = *BoundOf(cls)->definition;
    if (definition.use == ClassObjectUse::Singleton || definition.construct == nullptr) {
        WrapInstance(engine, result, cls, nullptr);
        return;
    }
    definition.construct(engine, cls, args, result);
}

void Call(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { Construct(engine, cls, args, result); }

void Describe(const NativeClass* cls, std::vector<MemberInfo>& out) {
    const ClassDefinition& definition = *BoundOf(cls)->definition;
    for (const Member& member : definition.members) out.push_back(member.info);
    for (const Member& member : definition.sharedMembers) {
        const bool shadowed = std::any_of(definition.members.begin(), definition.members.end(),
                                          [&](const Member& own) { return own.info.name == member.info.name; });
        if (!shadowed) out.push_back(member.info);
    }
}

bool HasProperties(const ClassDefinition& definition) {
    const auto property = [](const Member& member) { return member.info.kind != MemberKind::Method; };
    // A class with dynamic members keeps its own script properties beside them.
    return definition.dynamicProperty != nullptr || definition.dynamicMethod != nullptr ||
           std::any_of(definition.members.begin(), definition.members.end(), property) ||
           std::any_of(definition.sharedMembers.begin(), definition.sharedMembers.end(), property);
}

void AddMembers(Engine& engine, std::span<const Member> members, BoundMembers& bound) {
    for (const Member& member : members) {
        const SymbolId id = Intern(engine, member.info.name);
        const bool known = std::any_of(bound.bySymbol.begin(), bound.bySymbol.end(),
                                       [id](const auto& entry) { return entry.first == id; });
        if (!known) bound.bySymbol.emplace_back(id, &member);
    }
}

} // namespace

NativeClass* BindClass(Engine& engine, const ClassDefinition& definition) {
    auto* bound = new (std::nothrow) BoundMembers{&definition, {}};
    if (bound == nullptr) RaiseError(engine, "Out of memory");
    AddMembers(engine, definition.members, *bound);  // the class's own members shadow shared ones
    AddMembers(engine, definition.sharedMembers, *bound);
    std::sort(bound->bySymbol.begin(), bound->bySymbol.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    NativeClass* cls = NewClass(engine);
    cls->userData = bound;
    cls->releaseUserData = ReleaseBound;
    cls->invoke = Invoke;
    // A class without properties has no property slot: a store into one of its objects warns
    // and keeps nothing instead of landing in the object's own script properties.
    if (HasProperties(definition)) cls->property = Property;
    cls->destroy = definition.destroy;
    cls->mark = definition.mark;
    cls->describe = Describe;
    if (definition.use != ClassObjectUse::None) cls->construct = Construct;
    if (definition.use == ClassObjectUse::Constructor || definition.use == ClassObjectUse::Singleton) cls->call = Call;
    BindClassObject(engine, definition.name, cls);
    for (std::string_view alias : definition.aliases) BindClassObject(engine, alias, cls);
    for (const GlobalConstant& constant : definition.constants) {
        engine.globals.cells[Intern(engine, constant.name)] = Value::Integer(constant.value);
    }
    if (definition.bytes != nullptr) engine.byteObjects = &definition;
    return cls;
}

void SetClassState(NativeClass* cls, void* state) {
    if (DefinitionOf(cls) == nullptr) return;
    auto* bound = static_cast<BoundMembers*>(cls->userData);
    ReleaseState(*bound->definition, std::exchange(bound->state, state));
}

void* ClassState(const NativeClass* cls) {
    return DefinitionOf(cls) != nullptr ? BoundOf(cls)->state : nullptr;
}

const ClassDefinition* DefinitionOf(const NativeClass* cls) {
    if (cls == nullptr || cls->invoke != &Invoke || cls->userData == nullptr) return nullptr;
    return BoundOf(cls)->definition;
}

NativeClass* BoundClass(Engine& engine, const ClassDefinition& definition) {
    const Value& global = engine.globals.cells[Intern(engine, definition.name)];
    if (global.tag != TAG_NATIVE || DefinitionOf(global.as.native->cls) != &definition) return nullptr;
    return global.as.native->cls;
}

void* InstanceOf(const Value& value, const ClassDefinition& definition) {
    if (value.tag != TAG_NATIVE || DefinitionOf(value.as.native->cls) != &definition) return nullptr;
    return value.as.native->instance;
}

Value WrapNew(Engine& engine, const ClassDefinition& definition, void* instance) {
    NativeClass* cls = BoundClass(engine, definition);
    if (cls == nullptr) {
        if (definition.destroy != nullptr) definition.destroy(nullptr, instance);
        return Value::Null();
    }
    Value result;
    WrapInstance(engine, result, cls, instance);
    return result;
}

bool IsByteObject(const Value& value) {
    if (value.tag != TAG_NATIVE || value.as.native->instance == nullptr) return false;
    const ClassDefinition* definition = DefinitionOf(value.as.native->cls);
    return definition != nullptr && definition->bytes != nullptr;
}

const std::vector<std::uint8_t>* BytesOfValue(const Value& value) {
    if (value.tag != TAG_NATIVE || value.as.native->instance == nullptr) return nullptr;
    const ClassDefinition* definition = DefinitionOf(value.as.native->cls);
    if (definition == nullptr || definition->bytes == nullptr) return nullptr;
    return definition->bytes->content(value.as.native->instance);
}

Value NewBytesValue(Engine& engine, std::vector<std::uint8_t> bytes) {
    if (engine.byteObjects == nullptr || BoundClass(engine, *engine.byteObjects) == nullptr) return Value::Null();
    return WrapNew(engine, *engine.byteObjects, engine.byteObjects->bytes->make(std::move(bytes)));
}

} // namespace lumox
