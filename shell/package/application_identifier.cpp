/*
 * Reads and builds the identifier resource. Both directions compute the code through
 * authenticationCode() over everything before the last 16 bytes, so what makeIdentifier() writes
 * is accepted by readIdentifier() under the same key. Reading checks the code first and splits the
 * text only after it matches.
 */
#include "shell/package/application_identifier.h"

#include "hostlib/crypto/md5.h"
#include "engine/platform/code_page.h"
#include "shell/package/byte_writer.h"

#include <algorithm>

namespace lumox::package {
namespace {

constexpr std::size_t kCodeSize = 16;
constexpr std::size_t kTrailerSize = 32;  // reserved bytes and authentication code

// The 16-byte digest is enciphered in place and fills two 8-byte blocks exactly, so no padding is
// needed.
crypto::Md5Digest authenticationCode(ByteSpan covered, const crypto::TripleDesKey& dataKey) {
    crypto::Md5Digest code = crypto::Md5::digest(covered);
    crypto::TripleDes(dataKey).encryptEcb(code);
    return code;
}

} // namespace

std::optional<ApplicationIdentifier> readIdentifier(ByteSpan resource,
                                                    const crypto::TripleDesKey& dataKey) {
    if (resource.size() <= kTrailerSize) return std::nullopt;
    // The reserved bytes are covered by the code too, though they are not part of the text.
    const ByteSpan covered = resource.first(resource.size() - kCodeSize);
    const crypto::Md5Digest expected = authenticationCode(covered, dataKey);
    if (!std::equal(expected.begin(), expected.end(), resource.end() - kCodeSize)) return std::nullopt;

    std::u16string units;
    const ByteSpan textBytes = resource.first(resource.size() - kTrailerSize);
    for (std::size_t i = 0; i + 1 < textBytes.size(); i += 2) {
        const char16_t unit = char16_t(textBytes[i] | textBytes[i + 1] << 8);
        if (unit == 0) break;
        units += unit;
    }
    const std::string text = WideToAnsi(units);

    ApplicationIdentifier identifier;
    const std::size_t slash = text.find('/');
    // Without a slash, substr(0, npos) takes the whole text. "A/B/C" gives key "A" and profile
    // "B/C", while "A/" gives a profile that is present but empty.
    identifier.registryKey = text.substr(0, slash);
    if (slash != std::string::npos) identifier.profileName = text.substr(slash + 1);
    return identifier;
}

Bytes makeIdentifier(std::string_view text, const std::array<std::uint8_t, 16>& reserved,
                     const crypto::TripleDesKey& dataKey) {
    // Three ASCII characters give 6 + 2 + 16 + 16 = 40 bytes.
    ByteWriter writer;
    for (char16_t unit : AnsiToWide(text)) writer.u16(unit);
    writer.u16(0);
    writer.bytes(reserved);
    // The code must be computed before it is appended, since it covers only the bytes written so
    // far.
    const crypto::Md5Digest code = authenticationCode(writer.data(), dataKey);
    writer.bytes(code);
    return writer.take();
}

} // namespace lumox::package
