/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, with UTF-16 as the middle step.
 * Decoding UTF-8 is strict and gives no result on the first bad sequence, while encoding it
 * replaces what it can't represent and always returns text.
 */
#include "tools/lumox-pack/text/utf8_text.h"

#include "engine/platform/code_page.h"

namespace lumox::pack {

std::optional<std::u16string> utf8ToWide(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0) return std::nullopt;
        // The mask keeps the lead byte's payload bits: for E2 82 AC extra is 2, the mask 0x0F, and
        // the result 0x20AC.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= utf8.size()) return std::nullopt;
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past Unicode's end and
        // encoded surrogates.
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0x10000) {
            // 0x1F600 leaves 0xF600 after the subtraction and becomes the pair D83D DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::string wideToUtf8(std::u16string_view wide) {
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            // The increment consumes the low surrogate, so the loop doesn't meet it again as an
            // unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> utf8ToAnsi(std::string_view utf8) {
    const std::optional<std::u16string> wide = utf8ToWide(utf8);
    if (!wide) return std::nullopt;
    std::string ansi = WideToAnsi(*wide);
    // Converting back exposes a character the code page lacks, since its substitute or loss makes
    // the texts differ.
    if (AnsiToWide(ansi) != *wide) return std::nullopt;
    return ansi;
}

std::string systemPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return WideToAnsi(path.u16string());
#else
    return path.string();
#endif
}

std::filesystem::path fromSystemPath(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::path(AnsiToWide(path));
#else
    return std::filesystem::path(path);
#endif
}

std::string ansiToUtf8(std::string_view ansi) { return wideToUtf8(AnsiToWide(ansi)); }

} // namespace lumox::pack
