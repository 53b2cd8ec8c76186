/*
 * Checks the readers and writers of packaged records on bytes held in memory. Most records go
 * through a round trip first; other tests then build bytes by hand or damage serialized ones to
 * pin the layout, the length limits and the refusal of bad input. The sample functions supply the
 * values that several settings and fingerprint tests share.
 */
#include "shell/package/letter_case.h"
#include "shell/package/counted_text.h"
#include "shell/package/fingerprint.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/settings_fields.h"
#include "shell/package/settings_record.h"
#include "shell/package/sm_blob.h"
#include "shell/package/window_mask_list.h"

#include "hostlib/crypto/builtin_keys.h"

#include <gtest/gtest.h>

namespace lumox::package {
namespace {

// Writes the count and then exactly the given units, adding no NUL, so a test can form texts that
// writeCountedText would not produce.
Bytes countedBytes(std::initializer_list<std::uint16_t> units) {
    ByteWriter writer;
    writer.u32(std::uint32_t(units.size()));
    for (auto unit : units) writer.u16(unit);
    return writer.take();
}

TEST(CountedText, ReadsUtf16AsAnsiUpToTheNul) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
    };
    // The euro sign U+20AC is byte 0x80 in Windows-1252, while U+4E2D has no byte there and
    // becomes a question mark.
    const Case cases[] = {
        {"absent", countedBytes({}), ""},
        {"only the NUL", countedBytes({0}), ""},
        {"ascii", countedBytes({'a', 'b', 0}), "ab"},
        {"Windows-1252 letters", countedBytes({0xE9, 0x20AC, 0}), "\xE9\x80"},
        {"a character the code page lacks", countedBytes({0x4E2D, 0}), "?"},
        {"text after the NUL is ignored", countedBytes({'a', 0, 'b', 0}), "a"},
        {"no NUL at all", countedBytes({'x', 'y'}), "xy"},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.bytes);
        EXPECT_EQ(readCountedText(reader), c.text) << c.what;
        EXPECT_TRUE(reader.ok()) << c.what;
        // Units after the NUL must be consumed as well, or the next field of a record would be
        // read from the wrong place.
        EXPECT_EQ(reader.remaining(), 0u) << c.what;
    }
}

TEST(CountedText, FixedFieldsKeepOneByteLessThanTheirWidth) {
    ByteWriter writer;
    // The writer keeps all 300 characters; the limit given to the reader cuts them to 259, leaving
    // one byte of the 260 for the NUL.
    writeCountedText(writer, std::string(300, 'p'));
    ByteReader reader(writer.data());
    EXPECT_EQ(readCountedText(reader, 260), std::string(259, 'p'));
}

TEST(CountedText, ACountBeyondTheDataFailsWithoutAllocating) {
    ByteWriter writer;
    // The count claims 0x7FFFFFFF UTF-16 units, nearly 4 GB, while two bytes follow.
    writer.u32(0x7FFFFFFF);
    writer.u16('a');
    ByteReader reader(writer.data());
    EXPECT_EQ(readCountedText(reader), "");
    EXPECT_FALSE(reader.ok());
}

TEST(CountedText, WritesTheEmptyTextAsAbsentAndCountsTheNul) {
    ByteWriter empty;
    writeCountedText(empty, "");
    EXPECT_EQ(empty.data(), Bytes({0, 0, 0, 0}));
    ByteWriter text;
    writeCountedText(text, "\xE9");
    // One letter gives a count of 2, as the NUL is counted, and then two bytes for each unit.
    EXPECT_EQ(text.data(), Bytes({2, 0, 0, 0, 0xE9, 0, 0, 0}));
}

TEST(LetterCase, ComparesLettersWithoutCase) {
    EXPECT_TRUE(equalsIgnoringCase("Movie.SWF", "movie.swf"));
    EXPECT_TRUE(equalsIgnoringCase("\xC9t\xE9", "\xE9T\xC9"));  // Été
    // 0xF7 - 32 is 0xD7, so the two signs would compare equal if upperCase did not leave 0xF7 out
    // of its range.
    EXPECT_FALSE(equalsIgnoringCase("\xD7", "\xF7"));           // times and division signs
    EXPECT_FALSE(equalsIgnoringCase("ab", "abc"));
}

// Height, width, underline and face name depend on the seed, so the link and mail fonts differ and
// an exchange of the two would show.
FontRecord sampleFont(int seed) {
    FontRecord font;
    font.height = -12 - seed;
    font.width = 1 + seed;
    font.escapement = 2;
    font.orientation = 3;
    font.weight = 700;
    font.italic = 1;
    font.underline = std::uint8_t(seed);
    font.strikeOut = 1;
    font.charSet = 2;
    font.outPrecision = 3;
    font.clipPrecision = 4;
    font.quality = 5;
    font.pitchAndFamily = 6;
    font.faceName = seed ? "Tahoma" : "DejaVu Sans";
    return font;
}

// Every field distinct, so that a swapped or skipped field shows.
SettingsRecord sampleSettings() {
    SettingsRecord s;
    s.applicationName = "Demo";
    s.description = "A description";
    s.companyName = "Company";
    s.copyright = "(c) 2026";
    s.trademarks = "TM";
    s.comments = "Comments";
    s.version = "1.2.3";
    s.windowShape = 2;
    s.borderStyle = 0x100;
    s.borderIcons = 0x111;
    s.scaleMode = 0x10;
    s.maskName = "shape";
    s.caption = "Caption \xE9";
    s.windowSize = 3;
    s.width = 640;
    s.height = 480;
    s.position = 9;
    // Lies above the signed 16-bit range: read as a signed number it would come back as -536.
    s.x = 65000;
    s.y = 7;
    s.keepRatio = 1;
    s.leftButton = 1;
    s.rightButton = 2;
    s.keyPress = 0x101;
    s.exitKeys = 0x11;
    s.systemLocks = 0x100;
    s.hotKeyCode = 0x51;
    s.hotKeyModifiers = 0x6;
    s.contextMenu = 0x1102;
    s.behaviour = 0x1001;
    s.miscFlags = 0x1010;
    s.backgroundColour = 0x00FF8040;
    s.helpFile = "help\\index.chm";
    s.linkText = "Web";
    s.linkTarget = "http://example.org/";
    s.mailText = "Mail";
    s.mailTarget = "someone@example.org";
    s.linkColour = 0xFF0000;
    s.mailColour = 0x00FF00;
    s.linkFont = sampleFont(0);
    s.mailFont = sampleFont(1);
    s.aboutFlags = 0x1100;
    s.reserved43 = 43;
    s.pictureFile = "about.bmp";
    s.reserved46 = "kept";
    return s;
}

TEST(SettingsRecord, RoundTripsEveryField) {
    const SettingsRecord settings = sampleSettings();
    const Bytes bytes = serializeSettings(settings);
    const auto parsed = parseSettings(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, settings);
    EXPECT_EQ(serializeSettings(*parsed), bytes);
}

TEST(SettingsRecord, FieldsSitInRecordOrder) {
    SettingsRecord s;
    s.windowShape = 0x11111111;
    s.width = 0x2222;
    s.height = 0x3333;
    const Bytes bytes = serializeSettings(s);
    // Seven absent texts, then windowShape; after four u32 and two absent texts, windowSize
    // and the u16 width and height.
    ByteReader reader(bytes);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(reader.u32(), 0u);
    EXPECT_EQ(reader.u32(), 0x11111111u);
    // Skips borderStyle, borderIcons and scaleMode, then maskName and caption, then windowSize. An
    // absent text is just its zero count, so one u32 read passes over it.
    for (int i = 0; i < 3 + 2 + 1; ++i) reader.u32();
    EXPECT_EQ(reader.u16(), 0x2222);
    EXPECT_EQ(reader.u16(), 0x3333);
    // A default record: 16 absent texts, 22 u32, 6 u16 and two fonts.
    EXPECT_EQ(bytes.size(), 16 * 4 + 22 * 4 + 6 * 2 + 2 * (5 * 4 + 8 + 4));
}

TEST(SettingsFields, NameEveryMemberOnceAndFindThemByName) {
    SettingsRecord record;
    int named = 0;
    for (const auto& field : settingsFields()) {
        if (field.kind == SettingsField::Kind::Zero32) continue;
        ++named;
        // Compares addresses, not contents: if two entries shared a name, the lookup could return
        // only one of them and the other would fail here.
        EXPECT_EQ(findSettingsField(field.name), &field) << field.name;
    }
    // Must be raised along with the table when a named field is added.
    EXPECT_EQ(named, 44);
    EXPECT_EQ(findSettingsField("caption")->text, &SettingsRecord::caption);
    EXPECT_EQ(findSettingsField("caption")->fieldBytes, 260u);
    EXPECT_EQ(findSettingsField("hotKeyCode")->kind, SettingsField::Kind::Number16);
    // Field names are matched with case, unlike the names of packaged resources.
    EXPECT_EQ(findSettingsField("Caption"), nullptr);
    EXPECT_EQ(findSettingsField(""), nullptr);
}

TEST(SettingsRecord, ReservedFieldsAreWrittenZero) {
    Bytes bytes = serializeSettings(SettingsRecord{});
    // The u32 after helpFile: offset of helpFile's count + 4.
    const std::size_t helpFileCount = 7 * 4 + 4 * 4 + 2 * 4 + 4 + 2 * 2 + 4 + 2 * 2 + 6 * 4 + 2 * 2 + 4 * 4;
    // The offset adds up to 112, where the empty helpFile has only its count, so this changes byte
    // 116, the low byte of the reserved u32.
    bytes[helpFileCount + 4] = 0x5A;
    const auto parsed = parseSettings(bytes);
    ASSERT_TRUE(parsed);
    // The parser accepts the stray value but does not carry it over, so writing the record again
    // gives zero.
    EXPECT_EQ(serializeSettings(*parsed)[helpFileCount + 4], 0);
}

TEST(SettingsRecord, EveryTruncationFailsAndExtraBytesAreIgnored) {
    const Bytes bytes = serializeSettings(sampleSettings());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // Each shorter length must fail, from zero bytes to one byte short, so no trailing field
        // may be treated as optional.
        EXPECT_FALSE(parseSettings(ByteSpan(bytes.data(), size))) << size;
    }
    Bytes longer = bytes;
    longer.push_back(0x77);
    // Comparing the optional with a record also fails when parsing gave nothing, so no separate
    // check is needed.
    EXPECT_EQ(parseSettings(longer), sampleSettings());
}

TEST(SettingsRecord, FixedTextFieldsAreCut) {
    SettingsRecord s;
    s.caption = std::string(400, 'c');
    s.applicationName = std::string(400, 'a');  // allocated: kept whole
    const auto parsed = parseSettings(serializeSettings(s));
    ASSERT_TRUE(parsed);
    // caption has a 260-byte field, and one byte of it is kept for the NUL.
    EXPECT_EQ(parsed->caption.size(), 259u);
    EXPECT_EQ(parsed->applicationName.size(), 400u);
}

const crypto::TripleDesKey& listKey() { return crypto::builtinListKey(); }

TEST(MovieList, RoundTripsWithTheEncipheredPackageKey) {
    // No key, a short one, and one that fills all 256 bytes and so leaves no room for a NUL in the
    // enciphered part.
    for (const std::string& key : {std::string(), std::string("secret"), std::string(256, 'k')}) {
        MovieListRecord record{7, "movies\\main.swf", key};
        const auto bytes = serializeMovieList(record, listKey());
        ASSERT_TRUE(bytes);
        // The reserved u32, the count, 15 path characters with their NUL at two bytes each, and
        // the key block: 300 bytes.
        EXPECT_EQ(bytes->size(), 4 + 4 + 2 * 16 + 260u);
        // std::string::find reports an empty text at position 0, so the check would fail for the
        // empty key.
        if (!key.empty()) {
            const std::string raw(bytes->begin(), bytes->end());
            EXPECT_EQ(raw.find(key), std::string::npos) << "the key is stored in the clear";
        }
        EXPECT_EQ(parseMovieList(*bytes, listKey()), record);
    }
}

TEST(MovieList, RefusesKeysTheBlockCannotHoldAndShortRecords) {
    EXPECT_FALSE(serializeMovieList({0, "m.swf", std::string(257, 'k')}, listKey()));
    // The explicit length keeps the NUL and the "b"; from the literal alone the string would end
    // after "a".
    EXPECT_FALSE(serializeMovieList({0, "m.swf", std::string("a\0b", 3)}, listKey()));
    const Bytes bytes = *serializeMovieList({0, "m.swf", "key"}, listKey());
    // The missing byte belongs to the unused tail, not to the enciphered key, yet the record is
    // refused: the block must be complete.
    EXPECT_FALSE(parseMovieList(ByteSpan(bytes.data(), bytes.size() - 1), listKey()));
}

TEST(MovieList, AllZeroDecipheredBlockMeansNoKey) {
    ByteWriter writer;
    writer.u32(0);
    writeCountedText(writer, "main.swf");
    Bytes block(260, 0);
    // The zeros are enciphered first because the parser deciphers the block before it looks for
    // the NUL.
    crypto::TripleDes(listKey()).encryptEcb(std::span(block.data(), 256));
    writer.bytes(block);
    const auto record = parseMovieList(writer.data(), listKey());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mainMovie, "main.swf");
    EXPECT_EQ(record->packageKey, "");
}

TEST(WindowMasks, RoundTripAndEmptyList) {
    // The entry without data must survive the round trip too, since an empty mask still belongs to
    // the list.
    const WindowMaskList masks = {{"round", {1, 2, 3}}, {"nodata", {}}, {"square", Bytes(1000, 9)}};
    EXPECT_EQ(parseWindowMasks(serializeWindowMasks(masks)), masks);
    EXPECT_EQ(serializeWindowMasks({}), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(parseWindowMasks(Bytes({0, 0, 0, 0})), WindowMaskList{});
}

TEST(WindowMasks, ClaimsBeyondTheDataFail) {
    ByteWriter hugeCount;
    hugeCount.u32(0xFFFFFFFF);
    EXPECT_FALSE(parseWindowMasks(hugeCount.data()));

    ByteWriter hugeSize;
    hugeSize.u32(1);
    writeCountedText(hugeSize, "m");
    // The entry claims 0x7FFFFFFF bytes of data and only one follows.
    hugeSize.u32(0x7FFFFFFF);
    hugeSize.u8(1);
    EXPECT_FALSE(parseWindowMasks(hugeSize.data()));
    // Empty input lacks even the count, so it fails, whereas four zero bytes are a valid empty
    // list.
    EXPECT_FALSE(parseWindowMasks(Bytes{}));
}

TEST(FlashPlayerRecord, OnlyA276ByteRecordIsAPackage) {
    const FlashPlayerRecord record{FlashPlayerKind::QuietInstaller, "setup\\flash.exe"};
    const auto bytes = serializeFlashPlayerRecord(record);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), kFlashPlayerRecordSize);
    EXPECT_EQ(parseFlashPlayerRecord(*bytes), record);
    EXPECT_FALSE(parseFlashPlayerRecord(Bytes{0}));
    Bytes longer = *bytes;
    // The length must match exactly here; the settings record, by contrast, ignores extra bytes.
    longer.push_back(0);
    EXPECT_FALSE(parseFlashPlayerRecord(longer));
    // A path that does not fit is refused when writing, not shortened.
    EXPECT_FALSE(serializeFlashPlayerRecord({FlashPlayerKind::ControlFile, std::string(260, 'p')}));
}

TEST(Fingerprint, SavedCopyMustMatchInLengthAndBytes) {
    const Fingerprint print = fingerprintOf(serializeSettings(sampleSettings()));
    EXPECT_NE(print, fingerprintOf(serializeSettings(SettingsRecord{})));
    const Bytes same(print.begin(), print.end());
    EXPECT_TRUE(savedOptionsAreCurrent(same, print));
    // Without a saved copy the options count as out of date.
    EXPECT_FALSE(savedOptionsAreCurrent(std::nullopt, print));
    // A copy that matches but is one byte short must not pass as a match.
    EXPECT_FALSE(savedOptionsAreCurrent(Bytes(same.begin(), same.end() - 1), print));
    Bytes changed = same;
    changed[15] ^= 1;
    EXPECT_FALSE(savedOptionsAreCurrent(changed, print));
}

} // namespace
} // namespace lumox::package
