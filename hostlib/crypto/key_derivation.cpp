/*
 * Builds cipher keys by laying digests and the fold of a passphrase end to end, without salt or
 * randomness, so equal inputs give equal keys.
 */
#include "hostlib/crypto/key_derivation.h"

#include "hostlib/crypto/md5.h"
#include "hostlib/crypto/string_fold.h"

#include <algorithm>

namespace lumox::crypto {

TripleDesKey desKeyFor(std::string_view passphrase) {
    const Md5Digest digest = Md5::digest(asBytes(passphrase));
    const Fold fold = foldString(passphrase);
    TripleDesKey key;
    std::copy(digest.begin(), digest.end(), key.begin());
    std::copy(fold.begin(), fold.end(), key.begin() + 16);
    return key;
}

BlowfishKey blowfishKeyFor(std::string_view passphrase, const TripleDesKey& dataKey) {
    const Fold fold = foldString(passphrase);
    const Md5Digest foldDigest = Md5::digest(ByteSpan(fold));
    const Md5Digest digest = Md5::digest(asBytes(passphrase));
    // encryptEcb works in place, so it gets a copy; the plain digest is still needed below.
    Md5Digest enciphered = digest;
    TripleDes(dataKey).encryptEcb(enciphered);

    BlowfishKey key;
    // The parts start at bytes 0, 16, 32 and 48 and fill all 56.
    auto out = std::copy(foldDigest.begin(), foldDigest.end(), key.begin());
    out = std::copy(digest.begin(), digest.end(), out);
    out = std::copy(enciphered.begin(), enciphered.end(), out);
    std::copy(fold.begin(), fold.end(), out);
    return key;
}

} // namespace lumox::crypto
