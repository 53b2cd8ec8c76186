// One small handler per message: the table that windows and dialogs look messages up in.
#pragma once

#include <windows.h>

#include <functional>
#include <unordered_map>

namespace lumox::framework {

class MessageHandlers {
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

    // Sets the handler of `message`, replacing an earlier one.
    void set(UINT message, Handler handler) { handlers_[message] = std::move(handler); }
    const Handler* find(UINT message) const {
        auto it = handlers_.find(message);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<UINT, Handler> handlers_;
};

} // namespace lumox::framework
