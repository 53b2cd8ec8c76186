#include "hostlib/com/enumerator_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/runtime_error.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/com_class_state.h"
#include "hostlib/com/com_error_report.h"
#include "hostlib/com/late_bound_call.h"
#include "hostlib/com/type_info_cache.h"
#include "hostlib/com/variant_conversion.h"

#include <array>
#include <new>
#include <optional>

namespace lumox {
namespace {

using framework::ComPtr;
using framework::Variant;

struct EnumeratorInstance {
    ComPtr<IEnumVARIANT> items;
    std::int64_t count = 0;
    std::int64_t index = 0;
};

EnumeratorInstance& E(MethodCall& c) { return c.self<EnumeratorInstance>(); }

void AtEnd(MethodCall& c) { c.result = Value::Boolean(E(c).count <= E(c).index); }

void Item(MethodCall& c) {
    Variant element;
    ULONG fetched = 0;
    if (E(c).items->Next(1, element.put(), &fetched) == S_OK && fetched == 1) {
        c.result = VariantToValue(c.engine, element.get());
    }
}

void MoveFirst(MethodCall& c) {
    E(c).items->Reset();
    E(c).index = 0;
}

void MoveNext(MethodCall& c) { ++E(c).index; }

// The ids of _NewEnum and Count, when the object's type information lists both.
std::optional<std::pair<DISPID, DISPID>> CollectionMembers(Engine& engine, IDispatch* object) {
    ComPtr<ITypeInfo> info;
    if (FAILED(object->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, info.put())) || !info) return std::nullopt;
    ComClassState* state = ComStateOf(engine);
    const MemberTable* cached = state != nullptr ? state->typeInfos.tableOf(info.get()) : nullptr;
    // A type outside a type library is read afresh: its GUID may stand for other members elsewhere.
    const MemberTable uncached = cached != nullptr ? MemberTable() : MemberTable::Of(info.get());
    const MemberTable& table = cached != nullptr ? *cached : uncached;
    const TypeMember* newEnum = table.find(u"_NewEnum");
    const TypeMember* count = table.find(u"Count");
    if (newEnum == nullptr || count == nullptr) return std::nullopt;
    return std::pair(newEnum->id, count->id);
}

// Null, with the failure reported, when a call fails.
EnumeratorInstance* Open(Engine& engine, IDispatch* object) {
    const auto members = CollectionMembers(engine, object);
    if (!members) return nullptr;
    const NativeClass* reporter = ActiveXObjectClass(engine);
    // _NewEnum is a property of scrrun's collections but a method of its Dictionary.
    Variant enumerator;
    CallOutcome call = CallMemberId(engine, object, members->first, CallKind::Method, {}, &enumerator);
    if (!call.ok) {
        ReportComError(engine, reporter, call.error);
        return nullptr;
    }
    ComPtr<IEnumVARIANT> items;
    const VARIANT& v = enumerator.get();
    if ((v.vt == VT_UNKNOWN || v.vt == VT_DISPATCH) && v.punkVal != nullptr) {
        v.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid());
    }
    if (!items) return nullptr;
    call = CallMemberId(engine, object, members->second, CallKind::Get, {});
    if (!call.ok) {
        ReportComError(engine, reporter, call.error);
        return nullptr;
    }
    auto* instance = new (std::nothrow) EnumeratorInstance{std::move(items), 0, 0};
    if (instance == nullptr) RaiseError(engine, "Out of memory");
    if (call.result.tag == TAG_INTEGER) instance->count = call.result.as.integer;
    return instance;
}

// new Enumerator(collection): null for anything that is not a collection.
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const Value* argument = ArgumentAt(args, 1);
    IDispatch* object = argument != nullptr ? DispatchOf(*argument) : nullptr;
    if (object == nullptr) return;
    const ComPtr<IDispatch> held(object);
    try {
        if (EnumeratorInstance* instance = Open(engine, held.get())) WrapInstance(engine, result, cls, instance);
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

void Destroy(NativeClass*, void* instance) { delete static_cast<EnumeratorInstance*>(instance); }

constexpr std::array kMembers{
    Method("atEnd", AtEnd),
    Method("item", Item),
    Method("moveFirst", MoveFirst),
    Method("moveNext", MoveNext),
};

constexpr ClassDefinition kEnumerator{
    .name = "Enumerator",
    .text = "[object Enumerator]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterEnumeratorClass(Engine& engine) { BindClass(engine, kEnumerator); }

} // namespace lumox
