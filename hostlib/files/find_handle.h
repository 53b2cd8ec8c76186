// The owner of a FindFirstFileA search: FindClose runs exactly once.
#pragma once

#include "framework/handles/unique_handle.h"

#include <windows.h>

namespace lumox::files {

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool isValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void close(Handle h) { FindClose(h); }
};

using UniqueFindHandle = framework::UniqueHandle<FindHandleTraits>;

} // namespace lumox::files
