// The hidden message-only window of a thread that receives the WSAAsyncSelect messages of that
// thread's sockets. Each open socket has a message number of its own. A closed socket's number
// goes back to the pool only after a message posted at the close has come back through the
// queue, so an event that was already queued for it is dropped and never reaches a newer socket
// that got the same handle.
#pragma once

#include "framework/window/window.h"

#include <winsock2.h>

#include <memory>
#include <vector>

namespace lumox::framework {

class AsyncSocket;

class SocketNotifier : public Window {
public:
    // The calling thread's notifier, made on first use; null when its window cannot be made. It
    // lives until the thread ends (the main thread's until the process ends).
    static SocketNotifier* current();
    ~SocketNotifier() override;

    // A message number for `socket`, selecting `events`; -1 (with WSAGetLastError set) on failure.
    int open(AsyncSocket& owner, SOCKET socket, long events);
    // Selects other events for an open slot.
    bool select(int slot, SOCKET socket, long events);
    // Stops the slot's notifications; the number is reused once the queue has passed it.
    void release(int slot, SOCKET socket);

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    SocketNotifier() = default;
    bool make();

    struct Slot {
        AsyncSocket* owner = nullptr;
        SOCKET socket = INVALID_SOCKET;
        bool retiring = false;
    };
    std::vector<Slot> slots_;
    std::vector<int> free_;
};

} // namespace lumox::framework
