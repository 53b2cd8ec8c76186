// The events of one ActiveXObject: the source interfaces its class information names, a sink
// advised on each of them, and the script handlers, kept in 37 buckets by DISPID.
//
// A handler runs through RunPlayerEvent with `this` = the object and the event's arguments in
// source order; an argument at an out-parameter position of the event comes as {value: v}, and
// what the handler leaves in `value` is stored into the caller's by-reference VARIANT. The sinks
// answer S_OK whatever the handler does. Nothing of this object is touched once a handler has
// run: it may have destroyed the object, or ended the engine.
#pragma once

#include "engine/value/value.h"
#include "framework/activex/event_sink.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/type_info_cache.h"

#include <ocidl.h>

#include <array>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;

class ActiveXEventSink {
public:
    static constexpr std::size_t kBuckets = 37;

    ActiveXEventSink() = default;
    ActiveXEventSink(const ActiveXEventSink&) = delete;
    ActiveXEventSink& operator=(const ActiveXEventSink&) = delete;
    ~ActiveXEventSink() { disconnect(); }

    // Finds the object's source interfaces (IProvideClassInfo) and advises a sink on each; when
    // an Advise fails, the first connection EnumConnections gives is unadvised and the advise
    // tried once more. `self` is the object's own value, the handlers' `this`. An object without
    // class information or connection points simply has no events.
    void connect(Engine& engine, TypeInfoCache& cache, IDispatch* object, const Value& self);

    // Stores `function` as the handler of the event `name` (any letter case), replacing an
    // earlier one; false when no source interface has an event of that name.
    bool setHandler(std::u16string_view name, const Value& function);

    std::size_t connectionCount() const { return connections_.size(); }
    void mark(Engine& engine) const;

    // Detaches every sink first (an event on its way in finds no one), then unadvises and
    // releases them; the handlers are dropped.
    void disconnect();

private:
    struct Source {
        IID iid;
        const MemberTable* members;
    };
    struct Connection {
        framework::ComPtr<framework::EventSink> sink;
        framework::ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
    };
    struct Handler {
        DISPID id;
        Value function;
        std::array<std::uint8_t, kMaxOutParameters> outPositions;
        std::size_t outCount;
    };

    void advise(IConnectionPointContainer* container, const Source& source);
    HRESULT fire(DISPID id, DISPPARAMS& params);
    const Handler* find(DISPID id) const;

    Engine* engine_ = nullptr;
    Value self_;
    std::vector<Source> sources_;
    std::vector<Connection> connections_;
    std::array<std::vector<Handler>, kBuckets> buckets_;
};

} // namespace lumox
