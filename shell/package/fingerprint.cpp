/*
 * Digests settings bytes with MD5 and compares a saved copy byte by byte.
 */
#include "shell/package/fingerprint.h"

#include "hostlib/crypto/md5.h"

#include <algorithm>

namespace lumox::package {

Fingerprint fingerprintOf(ByteSpan serializedSettings) {
    return crypto::Md5::digest(serializedSettings);
}

bool savedOptionsAreCurrent(const std::optional<Bytes>& savedCopy, ByteSpan fingerprint) {
    // The lengths must match first, since std::equal takes its range from the saved copy alone.
    return savedCopy && savedCopy->size() == fingerprint.size() &&
           std::equal(savedCopy->begin(), savedCopy->end(), fingerprint.begin());
}

} // namespace lumox::package
