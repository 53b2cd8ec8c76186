#include "hostlib/crypto/hmac_md5.h"

namespace lumox::crypto {

Md5Digest hmacMd5(ByteSpan key, ByteSpan message) {
    constexpr std::size_t kBlock = 64;
    std::uint8_t block[kBlock] = {};
    if (key.size() > kBlock) {
        const Md5Digest hashed = Md5::digest(key);
        std::copy(hashed.begin(), hashed.end(), block);
    } else {
        std::copy(key.begin(), key.end(), block);
    }
    std::uint8_t pad[kBlock];
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = block[i] ^ 0x36;
    Md5 inner;
    inner.update(ByteSpan(pad, kBlock));
    inner.update(message);
    const Md5Digest innerDigest = inner.finish();
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = block[i] ^ 0x5c;
    Md5 outer;
    outer.update(ByteSpan(pad, kBlock));
    outer.update(ByteSpan(innerDigest.data(), innerDigest.size()));
    return outer.finish();
}

} // namespace lumox::crypto
