/*
 * Enciphers texts to Base64 and back with Blowfish or Triple DES. The public functions cut the
 * passphrase at its first NUL, derive a key, build the cipher and hand it to the shared encode or
 * decode, which ask of it only encryptEcb or decryptEcb.
 */
#include "hostlib/crypto/text_cipher.h"

#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/blowfish.h"
#include "hostlib/crypto/key_derivation.h"
#include "hostlib/crypto/md5.h"

namespace lumox::crypto {
namespace {

Bytes paddedToBlocks(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    // Rounds up to a multiple of 8: 9 bytes become 16, while 8 stay 8 and 0 stay 0. The real
    // length is not recorded, so decode finds the end by the first zero byte.
    bytes.resize((bytes.size() + 7) / 8 * 8, 0);
    return bytes;
}

template <typename Cipher>
std::string encode(const Cipher& cipher, std::string_view text) {
    Bytes bytes = paddedToBlocks(untilNul(text));
    cipher.encryptEcb(bytes);
    return base64Encode(bytes);
}

template <typename Cipher>
std::optional<std::string> decode(const Cipher& cipher, std::string_view data) {
    std::optional<Bytes> bytes = base64Decode(untilNul(data));
    if (!bytes) return std::nullopt;
    // 12 bytes become 16 here; TripleDes::decryptEcb would leave the last four undeciphered
    // otherwise.
    bytes->resize((bytes->size() + 7) / 8 * 8, 0);
    cipher.decryptEcb(*bytes);
    std::string text(bytes->begin(), bytes->end());
    // Drops the padding; a text that filled its last block has no zero byte and comes back whole.
    return std::string(untilNul(text));
}

} // namespace

std::string blowfishEncode(std::string_view passphrase, std::string_view text,
                           const TripleDesKey& dataKey) {
    return encode(Blowfish(blowfishKeyFor(untilNul(passphrase), dataKey)), text);
}

std::string desEncode(std::string_view passphrase, std::string_view text) {
    return encode(TripleDes(desKeyFor(untilNul(passphrase))), text);
}

std::optional<std::string> blowfishDecode(std::string_view passphrase, std::string_view data,
                                          const TripleDesKey& dataKey) {
    return decode(Blowfish(blowfishKeyFor(untilNul(passphrase), dataKey)), data);
}

std::optional<std::string> desDecode(std::string_view passphrase, std::string_view data) {
    return decode(TripleDes(desKeyFor(untilNul(passphrase))), data);
}

std::string md5Text(std::string_view text) {
    return toHex(Md5::digest(asBytes(untilNul(text))));
}

} // namespace lumox::crypto
