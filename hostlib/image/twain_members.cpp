#include "hostlib/image/twain_members.h"

#include "engine/context/engine_calls.h"
#include "engine/pins/pin.h"
#include "framework/window/frame_window.h"
#include "hostlib/image/image_class.h"
#include "hostlib/image/twain_session.h"
#include "hostlib/player/player_host.h"

namespace lumox {
namespace {

using image::TwainSession;

// Process-wide, as the session is: who receives the images, who opened the session, and the
// onCopyImage handler, pinned in its engine.
struct TwainReceivers {
    Engine* receiver = nullptr;
    Engine* opener = nullptr;
    Engine* handlerEngine = nullptr;
    Pin* handler = nullptr;

    void clearHandler() {
        if (handler != nullptr) UnpinValue(*handlerEngine, handler);
        handler = nullptr;
        handlerEngine = nullptr;
    }
};

TwainReceivers receivers;

struct TwainClassState {
    Engine* engine;
};

HWND MainFrameWindow() {
    PlayerHost* host = CurrentPlayerHost();
    return host ? host->mainFrame().handle() : nullptr;
}

// One transferred DIB: validated into a new Image, then onCopyImage with it and no `this`.
void DeliverImage(std::vector<std::uint8_t> dib) {
    Engine* engine = receivers.receiver;
    if (engine == nullptr || receivers.handlerEngine != engine || receivers.handler == nullptr) return;
    const Value handler = receivers.handler->value;
    if (handler.tag != TAG_FUNCTION) return;
    const Value picture = ImageValueFromPackedDib(*engine, dib);
    if (picture.tag != TAG_NATIVE) return;  // a malformed DIB gives no image
    RunPlayerEvent(*engine, [&] {
        const Value cells[2] = {Value::Integer(0), picture};  // the first cell is the call's own
        return CallValue(*engine, nullptr, handler, 2, cells);
    });
}

} // namespace

void TwainInit(MethodCall& c) {
    if (TwainSession::process().managerOpen()) return;
    if (TwainSession::process().openManager(MainFrameWindow())) receivers.opener = &c.engine;
}

void TwainSelectSource(MethodCall&) { TwainSession::process().selectSource(); }

void TwainAcquire(MethodCall&) { TwainSession::process().acquire(DeliverImage); }

void TwainReady(PropertyCall& c) { c.cell = Value::Boolean(TwainSession::process().ready()); }

void TwainSourceSelected(PropertyCall& c) { c.cell = Value::Boolean(TwainSession::process().sourceSelected()); }

void OnCopyImage(PropertyCall& c) {
    c.cell = receivers.handlerEngine == &c.engine && receivers.handler != nullptr ? receivers.handler->value
                                                                                  : Value::Undefined();
}

void SetOnCopyImage(PropertyCall& c) {
    if (c.cell.tag != TAG_FUNCTION) return;
    receivers.clearHandler();
    receivers.handler = PinValue(c.engine, c.cell);
    receivers.handlerEngine = receivers.handler != nullptr ? &c.engine : nullptr;
}

void* NewTwainClassState(Engine& engine) {
    receivers.receiver = &engine;
    return new TwainClassState{&engine};
}

void ReleaseTwainClassState(void* state) {
    auto* held = static_cast<TwainClassState*>(state);
    if (held == nullptr) return;
    Engine* engine = held->engine;
    // The pin goes with its engine: cleared while that engine is still there.
    if (receivers.handlerEngine == engine) receivers.clearHandler();
    if (receivers.opener == engine) {
        TwainSession::process().close();
        receivers.opener = nullptr;
    }
    if (receivers.receiver == engine) receivers.receiver = nullptr;
    delete held;
}

} // namespace lumox
