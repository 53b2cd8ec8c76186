// The bytes of a packaged script module: a compiled module file (.lxc) as it is, once it parses
// as a module, or a source file (.lxs) compiled by the engine's compiler.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>

namespace lumox::pack {

// None with `error` set, naming the path (with the compiler's diagnostics for a source file that
// does not compile).
std::optional<crypto::Bytes> loadModule(const std::string& path, std::string& error);

} // namespace lumox::pack
