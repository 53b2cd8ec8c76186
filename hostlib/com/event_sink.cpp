#include "hostlib/com/event_sink.h"

#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/pins/pin.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/com/by_reference_store.h"
#include "hostlib/com/variant_conversion.h"
#include "hostlib/player/player_host.h"

#include <algorithm>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

std::size_t Bucket(DISPID id) { return static_cast<std::uint32_t>(id) % ActiveXEventSink::kBuckets; }

// The interfaces the object's class flags as sources.
std::vector<ComPtr<ITypeInfo>> SourceInterfaces(IDispatch* object) {
    std::vector<ComPtr<ITypeInfo>> sources;
    const auto provider = ComPtr<IDispatch>(object).as<IProvideClassInfo>(IID_IProvideClassInfo);
    ComPtr<ITypeInfo> coclass;
    if (!provider || FAILED(provider->GetClassInfo(coclass.put())) || !coclass) return sources;
    TYPEATTR* attributes = nullptr;
    if (FAILED(coclass->GetTypeAttr(&attributes))) return sources;
    const WORD implemented = attributes->typekind == TKIND_COCLASS ? attributes->cImplTypes : 0;
    coclass->ReleaseTypeAttr(attributes);
    for (UINT i = 0; i < implemented; ++i) {
        INT flags = 0;
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> source;
        if (SUCCEEDED(coclass->GetImplTypeFlags(i, &flags)) && (flags & IMPLTYPEFLAG_FSOURCE) != 0 &&
            SUCCEEDED(coclass->GetRefTypeOfImplType(i, &reference)) &&
            SUCCEEDED(coclass->GetRefTypeInfo(reference, source.put())) && source) {
            sources.push_back(std::move(source));
        }
    }
    return sources;
}

bool InterfaceId(ITypeInfo* info, IID& iid) {
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) return false;
    iid = attributes->guid;
    info->ReleaseTypeAttr(attributes);
    return true;
}

// Unadvises the first connection the point lists, to make room for one more sink.
void DropFirstConnection(IConnectionPoint* point) {
    ComPtr<IEnumConnections> connections;
    if (FAILED(point->EnumConnections(connections.put())) || !connections) return;
    CONNECTDATA first{};
    ULONG fetched = 0;
    if (connections->Next(1, &first, &fetched) != S_OK || fetched != 1) return;
    if (first.pUnk != nullptr) first.pUnk->Release();
    point->Unadvise(first.dwCookie);
}

} // namespace

void ActiveXEventSink::connect(Engine& engine, TypeInfoCache& cache, IDispatch* object, const Value& self) {
    engine_ = &engine;
    self_ = self;
    const auto container = ComPtr<IDispatch>(object).as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    for (const ComPtr<ITypeInfo>& info : SourceInterfaces(object)) {
        Source source{};
        source.members = cache.tableOf(info.get());
        if (source.members == nullptr || !InterfaceId(info.get(), source.iid)) continue;
        sources_.push_back(source);
        if (container) advise(container.get(), source);
    }
}

void ActiveXEventSink::advise(IConnectionPointContainer* container, const Source& source) {
    Connection connection;
    if (FAILED(container->FindConnectionPoint(source.iid, connection.point.put())) || !connection.point) return;
    connection.sink = framework::EventSink::createWithParams(
        source.iid, [this](DISPID id, DISPPARAMS& params, VARIANT*) { return fire(id, params); });
    if (FAILED(connection.point->Advise(connection.sink.get(), &connection.cookie))) {
        DropFirstConnection(connection.point.get());
        if (FAILED(connection.point->Advise(connection.sink.get(), &connection.cookie))) {
            connection.sink->detach();
            return;
        }
    }
    connections_.push_back(std::move(connection));
}

bool ActiveXEventSink::setHandler(std::u16string_view name, const Value& function) {
    for (const Source& source : sources_) {
        const TypeMember* member = source.members->find(name);
        if (member == nullptr) continue;
        std::vector<Handler>& bucket = buckets_[Bucket(member->id)];
        auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Handler& h) { return h.id == member->id; });
        if (it == bucket.end()) it = bucket.insert(bucket.end(), Handler{});
        *it = Handler{member->id, function, member->outPositions, member->outCount};
        return true;
    }
    return false;
}

const ActiveXEventSink::Handler* ActiveXEventSink::find(DISPID id) const {
    for (const Handler& handler : buckets_[Bucket(id)]) {
        if (handler.id == id) return &handler;
    }
    return nullptr;
}

void ActiveXEventSink::mark(Engine& engine) const {
    MarkValue(engine, self_);
    for (const auto& bucket : buckets_) {
        for (const Handler& handler : bucket) MarkValue(engine, handler.function);
    }
}

void ActiveXEventSink::disconnect() {
    for (Connection& connection : connections_) connection.sink->detach();
    for (Connection& connection : connections_) connection.point->Unadvise(connection.cookie);
    connections_.clear();
    for (auto& bucket : buckets_) bucket.clear();
    sources_.clear();
}

HRESULT ActiveXEventSink::fire(DISPID id, DISPPARAMS& params) {
    const Handler* found = find(id);
    if (found == nullptr || engine_ == nullptr || engine_->heap.finalizing) return S_OK;
    // Everything the call needs is copied first: the handler may destroy this object.
    Engine& engine = *engine_;
    const Handler handler = *found;
    const Value self = self_;
    const UINT count = params.cArgs;
    const auto slotOf = [&](UINT position) -> VARIANT& { return params.rgvarg[count - 1 - position]; };
    const auto isOut = [&](UINT position) {
        return std::find(handler.outPositions.begin(), handler.outPositions.begin() + handler.outCount, position) !=
               handler.outPositions.begin() + handler.outCount;
    };
    const SymbolId valueId = Intern(engine, "value");
    std::vector<Value> cells(count + 1);
    cells[0] = Value::Integer(count + 1);
    std::vector<Pin*> boxes;  // held while the handler runs: it may overwrite its parameters
    for (UINT position = 0; position < count; ++position) {
        Value argument = VariantToValue(engine, slotOf(position));
        if (isOut(position)) {
            ScriptObject* box = NewObject(engine);
            ObjectPut(engine, box, valueId, argument);
            argument = Value::Object(box);
            boxes.push_back(PinValue(engine, argument));
        }
        cells[position + 1] = argument;
    }
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        return CallValue(engine, &self, handler.function, count + 1, cells.data());
    });
    if (outcome == EventOutcome::EngineEnded) return S_OK;  // its values went with it
    for (UINT position = 0; position < count; ++position) {
        if (!isOut(position)) continue;
        Value stored;
        ObjectGet(engine, cells[position + 1].as.object, valueId, stored);
        framework::Variant converted;
        std::u16string error;
        if (ValueToVariant(engine, stored, converted, error)) StoreThroughReference(slotOf(position), converted.get());
    }
    for (Pin* box : boxes) UnpinValue(engine, box);
    return S_OK;
}

} // namespace lumox
