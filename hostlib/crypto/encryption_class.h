// The script class Encryption: string ciphers, MD5 digests and the file cipher over the
// primitives of this folder. The class object is the only object; it keeps no state.
#pragma once

namespace lumox {

struct ClassRegistry;
struct Engine;

// Binds the class object to the global `Encryption`.
void RegisterEncryptionClass(Engine& engine);

// Fills the Encryption entry of a registration list.
void RegisterCryptoClasses(ClassRegistry& registry);

} // namespace lumox
