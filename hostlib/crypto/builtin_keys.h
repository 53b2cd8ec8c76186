// The two triple-DES keys built into the player and the packaging tool: the data key (the
// identifier's authentication code and the Blowfish key derivation) and the list key (the
// package key in the movie list). Both are build settings, LUMOX_DATA_KEY and LUMOX_LIST_KEY.
#pragma once

#include "hostlib/crypto/triple_des.h"

namespace lumox::crypto {

const TripleDesKey& builtinDataKey();
const TripleDesKey& builtinListKey();

} // namespace lumox::crypto
