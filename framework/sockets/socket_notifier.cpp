#include "framework/sockets/socket_notifier.h"

#include "framework/sockets/async_socket.h"

#include <pthread.h>

namespace lumox::framework {

namespace {

const wchar_t kClassName[] = L"LumoxSocketNotifier";
// The message that returns a closed socket's number to the pool, and the numbers of the sockets.
constexpr UINT kRetireMessage = WM_APP;
constexpr UINT kFirstSocketMessage = WM_APP + 0x100;
constexpr int kSlotLimit = 0xC000 - kFirstSocketMessage;

// Each thread's notifier is the value of a thread key whose destructor deletes it when the thread
// ends. Not a thread_local with a destructor: with this toolchain the emulated thread-local
// storage can be freed before such a destructor runs, which then deletes through freed memory.
void DeleteNotifier(void* notifier) { delete static_cast<SocketNotifier*>(notifier); }

pthread_key_t NotifierKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, DeleteNotifier);
        return made;
    }();
    return key;
}

} // namespace

SocketNotifier* SocketNotifier::current() {
    const pthread_key_t key = NotifierKey();
    if (auto* notifier = static_cast<SocketNotifier*>(pthread_getspecific(key))) return notifier;
    std::unique_ptr<SocketNotifier> notifier(new SocketNotifier);
    if (!notifier->make() || pthread_setspecific(key, notifier.get()) != 0) return nullptr;
    return notifier.release();
}

bool SocketNotifier::make() {
    if (!registerClass({.name = kClassName})) return false;
    return create(kClassName, L"", 0, 0, RECT{}, HWND_MESSAGE);
}

SocketNotifier::~SocketNotifier() {
    for (Slot& slot : slots_)
        if (slot.owner) slot.owner->forget();
    destroy();
}

int SocketNotifier::open(AsyncSocket& owner, SOCKET socket, long events) {
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else if (static_cast<int>(slots_.size()) < kSlotLimit) {
        slot = static_cast<int>(slots_.size());
        slots_.push_back({});
    } else {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    slots_[slot] = {&owner, socket, false};
    if (!select(slot, socket, events)) {
        const int error = WSAGetLastError();
        slots_[slot] = {};
        free_.push_back(slot);
        WSASetLastError(error);
        return -1;
    }
    return slot;
}

bool SocketNotifier::select(int slot, SOCKET socket, long events) {
    return WSAAsyncSelect(socket, handle(), kFirstSocketMessage + slot, events) == 0;
}

void SocketNotifier::release(int slot, SOCKET socket) {
    WSAAsyncSelect(socket, handle(), 0, 0);
    slots_[slot] = {nullptr, INVALID_SOCKET, true};
    // Posted after every event already queued for the socket, so it comes back after them. If it
    // cannot be posted the number simply stays out of use.
    PostMessageW(handle(), kRetireMessage, static_cast<WPARAM>(slot), 0);
}

LRESULT SocketNotifier::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRetireMessage) {
        const auto slot = static_cast<std::size_t>(wParam);
        if (slot < slots_.size() && slots_[slot].retiring) {
            slots_[slot] = {};
            free_.push_back(static_cast<int>(slot));
        }
        return 0;
    }
    if (message >= kFirstSocketMessage && message < kFirstSocketMessage + slots_.size()) {
        const Slot& slot = slots_[message - kFirstSocketMessage];
        // A socket accepted from a listener reports with the listener's number until it selects
        // its own; those events are dropped (selecting again reports what is still pending).
        if (slot.owner && slot.socket == static_cast<SOCKET>(wParam))
            slot.owner->notify(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        return 0;
    }
    return Window::windowProc(message, wParam, lParam);
}

} // namespace lumox::framework
