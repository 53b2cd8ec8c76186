// The instance of a class that holds one resource (a stream, a file, a socket): the open resource,
// empty once the script closed it (a closed object answers only toString: give the definition
// `isLive = ClosableInstance<R>::IsLive`). A member that converts values may run script code (a value's
// toString) that closes the object or deletes the variable holding it; while such a member runs
// the instance is busy, a destroy then only closes it, and the member frees it when done.
#pragma once

#include <optional>
#include <utility>

namespace lumox {

struct NativeClass;

template <typename Resource>
struct ClosableInstance {
    std::optional<Resource> resource;
    int busy = 0;
    bool orphaned = false;

    Resource* open() { return resource ? &*resource : nullptr; }

    // The definition's isLive.
    static bool IsLive(void* instance) { return static_cast<ClosableInstance*>(instance)->resource.has_value(); }

    // The class's destroy slot.
    static void Destroy(NativeClass*, void* instance) {
        auto* self = static_cast<ClosableInstance*>(instance);
        if (self == nullptr) return;
        if (self->busy > 0) {
            self->resource.reset();
            self->orphaned = true;
            return;
        }
        delete self;
    }

    // Runs `convert`; false when the instance was destroyed meanwhile (it is then freed).
    template <typename Convert>
    bool whileBusy(Convert&& convert) {
        ++busy;
        try {
            std::forward<Convert>(convert)();
        } catch (...) {
            release();
            throw;
        }
        return release();
    }

private:
    bool release() {
        if (--busy == 0 && orphaned) {
            delete this;
            return false;
        }
        return true;
    }
};

} // namespace lumox
