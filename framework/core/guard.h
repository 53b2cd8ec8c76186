// The barrier at every entry from the system (window procedures, COM methods, callbacks): a C++
// exception never crosses it. The exception is reported and the entry answers `failure`.
#pragma once

#include <exception>
#include <utility>

namespace lumox::framework {

// Reports an exception that reached a barrier (the debugger output, and the process's standard
// error when it has one). `where` names the entry.
void reportEscapedException(const char* where, const std::exception* e) noexcept;

template <class Result, class Body>
Result guarded(const char* where, Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& e) {
        reportEscapedException(where, &e);
    } catch (...) {
        reportEscapedException(where, nullptr);
    }
    return failure;
}

} // namespace lumox::framework
