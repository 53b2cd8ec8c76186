// Feeds arbitrary bytes to the decoders that read outside input: Base64, the string decipher
// and the file decipher.
#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/file_cipher.h"
#include "hostlib/crypto/key_derivation.h"
#include "hostlib/crypto/text_cipher.h"

#include <sstream>

using namespace lumox::crypto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    base64Decode(input);
    base64Decode(input, Base64LineBreaks::Skip);
    blowfishDecode("key", input, builtinDataKey());
    desDecode("key", input);

    static const Blowfish cipher(blowfishKeyFor("key", builtinDataKey()));
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    decipherStream(cipher, in, out);
    return 0;
}
