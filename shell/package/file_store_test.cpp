#include "shell/package/file_store_reader.h"
#include "shell/package/file_store_writer.h"

#include "shell/package/relative_path.h"
#include "shell/package/store_pieces.h"
#include "shell/package/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumox::package {
namespace {

const char kSep = kPathSeparator;

// Gives repeatable bytes that differ by seed, so the wrong file or a misplaced block shows up in a
// comparison. The remainder is taken before the exclusive or, whose right side changes every 512
// bytes: with seed 1, byte 0 is 1, and byte 512 is 3585 % 253 = 43, then 43 ^ 1 = 42.
std::string patterned(std::size_t size, int seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = char((i * 7 + seed) % 253 ^ (i >> 9));
    return data;
}

Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A scratch folder holding a stand-in executable, a temporary folder, and a reader over them.
class Store : public ::testing::Test {
protected:
    Store() : scratch_("store") {
        exe_ = scratch_.path() + "app.exe";
        temp_ = scratch_.path() + "temp" + kSep;
        testHost().createDirectory(temp_);
        // The image carries no store yet, so a test that appends nothing sees the behaviour of a
        // plain executable.
        writeWholeFile(exe_, "MZ stand-in executable image");
    }

    // ASSERT_TRUE leaves only this helper on failure. The calling test goes on, but is marked as
    // failed with the writer's message.
    void append(FileStoreWriter& writer) { ASSERT_TRUE(writer.appendTo(exe_)) << writer.error(); }
    // Puts the bytes behind the present content, bypassing the writer and therefore its name
    // checks.
    void appendRaw(const Bytes& bytes) {
        writeWholeFile(exe_, readWholeFile(exe_) + std::string(bytes.begin(), bytes.end()));
    }

    // Builds a new reader for every lookup, so whatever carries over between two calls lies on
    // disk and not in a reader object.
    std::string find(std::string_view relativePath) {
        return FileStoreReader(testHost(), exe_, temp_).additionalFile(relativePath);
    }
    std::string extra(const std::string& rest) const { return temp_ + "_extra" + kSep + rest; }

    ScratchFolder scratch_;
    std::string exe_, temp_;
};

// The sizes and shapes are chosen for their paths through the code: 70000 bytes exceed the
// writer's 65536-byte input block and need two rounds, the empty file needs one round without
// input, and "nothing/here" creates its parent on the way. The third path mixes both slashes and
// lands in the "movies" folder that the second one made.
void addSampleTree(FileStoreWriter& writer) {
    ASSERT_TRUE(writer.addFileBytes("Main.swf", asBytes(patterned(10000, 1))));
    ASSERT_TRUE(writer.addFileBytes("movies/Intro.swf", asBytes(patterned(70000, 2))));
    ASSERT_TRUE(writer.addFileBytes("movies\\deep/Note.txt", asBytes("note")));
    ASSERT_TRUE(writer.addFileBytes("empty.bin", {}));
    ASSERT_TRUE(writer.addFolder("nothing/here"));
}

TEST_F(Store, EitherSlashAndAnyCaseNameTheSameFile) {
    FileStoreWriter writer;
    addSampleTree(writer);
    append(writer);
    // The result carries the spelling held in the store, not the one asked for, so all four
    // requests must give this one path. Leading and doubled slashes count for nothing.
    const std::string expected = extra("movies" + std::string(1, kSep) + "Intro.swf");
    for (const char* path : {"movies/Intro.swf", "movies\\intro.swf", "\\MOVIES//INTRO.SWF", "/movies/intro.SWF"}) {
        EXPECT_EQ(find(path), expected) << path;
    }
    EXPECT_TRUE(readWholeFile(expected) == patterned(70000, 2));
    EXPECT_TRUE(readWholeFile(find("main.swf")) == patterned(10000, 1));
    EXPECT_EQ(readWholeFile(find("EMPTY.BIN")), "");
}

TEST_F(Store, AnExtractedFileIsReusedUntilItIsDeleted) {
    FileStoreWriter writer;
    addSampleTree(writer);
    append(writer);
    const std::string path = find("Main.swf");
    // Different content makes reuse visible: a second extraction would bring the packed bytes
    // back.
    writeWholeFile(path, "changed by a script");
    EXPECT_EQ(find("main.swf"), path);
    EXPECT_EQ(readWholeFile(path), "changed by a script");
    testHost().removeFile(path);
    EXPECT_TRUE(readWholeFile(find("main.swf")) == patterned(10000, 1));
}

TEST_F(Store, AFolderPathExtractsTheWholeFolder) {
    FileStoreWriter writer;
    addSampleTree(writer);
    append(writer);
    const std::string folder = extra("movies" + std::string(1, kSep));
    EXPECT_EQ(find("Movies/"), folder);
    EXPECT_TRUE(readWholeFile(folder + "Intro.swf") == patterned(70000, 2));
    EXPECT_EQ(readWholeFile(folder + "deep" + kSep + "Note.txt"), "note");
    // A file outside the requested folder must stay unextracted. This has to be checked before the
    // empty path below extracts everything.
    EXPECT_FALSE(testHost().fileExists(extra("Main.swf")));

    // The empty path extracts the whole store.
    EXPECT_EQ(find(""), extra(""));
    EXPECT_TRUE(testHost().fileExists(extra("Main.swf")));
    // A folder without files is still created on disk.
    EXPECT_TRUE(testHost().directoryExists(extra("nothing" + std::string(1, kSep) + "here")));
}

TEST_F(Store, ListsTheTreeFoldersFirstWithoutExtracting) {
    EXPECT_FALSE(FileStoreReader(testHost(), exe_, temp_).list());
    FileStoreWriter writer;
    addSampleTree(writer);
    append(writer);
    const auto listed = FileStoreReader(testHost(), exe_, temp_).list();
    ASSERT_TRUE(listed);
    std::vector<std::string> paths;
    for (const auto& entry : *listed) paths.push_back(entry.path + (entry.folder ? "/" : ""));
    const std::vector<std::string> expected = {"empty.bin", "Main.swf", "movies/", "movies/deep/",
                                               "movies/deep/Note.txt", "movies/Intro.swf",
                                               "nothing/", "nothing/here/"};
    // The order of siblings is not part of the contract, so both lists are sorted before they are
    // compared. The loop below then checks the one order that is promised, on the unsorted paths.
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sorted, sortedExpected);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].back() != '/') continue;
        // rfind with position 0 returns 0 only when the text starts with the folder's path. For
        // "movies/" this fails if "movies/Intro.swf" or "movies/deep/" was listed earlier.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(paths[j].rfind(paths[i], 0), 0u) << paths[j] << " before " << paths[i];
    }
    // Listing must leave the disk alone: not even the extraction folder may appear.
    EXPECT_FALSE(testHost().directoryExists(extra("")));
}

TEST_F(Store, MissingAndRefusedPathsGiveTheEmptyText) {
    FileStoreWriter writer;
    addSampleTree(writer);
    append(writer);
    // Covers absent names, a file used as a folder, parent steps, drive prefixes, device names and
    // a trailing dot. "movies/../Main.swf" is refused although it would resolve inside the store,
    // because a parent step is refused wherever it stands.
    for (const char* path : {"absent.swf", "movies/absent.swf", "Main.swf/inner", "..\\app.exe",
                             "movies/../Main.swf", "C:\\Windows\\win.ini", "c:main.swf", "CON",
                             "movies/nul.txt", "movies/Intro.swf."}) {
        EXPECT_EQ(find(path), "") << path;
    }
}

TEST_F(Store, ACorruptFileYieldsNotFoundAndLeavesNoFile) {
    FileStoreWriter writer;
    ASSERT_TRUE(writer.addFileBytes("a.bin", asBytes(patterned(5000, 3))));
    append(writer);
    std::string image = readWholeFile(exe_);
    // The stored CRC of the only file sits just before the store's trailer.
    image[image.size() - 8 - 1] ^= 0x01;
    writeWholeFile(exe_, image);
    EXPECT_EQ(find("a.bin"), "");
    EXPECT_FALSE(testHost().fileExists(extra("a.bin")));
}

TEST_F(Store, WithoutAStoreThePathIsResolvedBesideTheExecutable) {
    writeWholeFile(scratch_.path() + "beside.txt", "x");
    // The file is returned where it lies, beside the executable, and not as a path in the
    // extraction folder.
    EXPECT_EQ(find("beside.txt"), scratch_.path() + "beside.txt");
    EXPECT_EQ(find("/beside.txt"), scratch_.path() + "beside.txt");
    EXPECT_EQ(find("absent.txt"), "");
    EXPECT_EQ(find("..\\beside.txt"), "");
}

using pieces::concat;
using pieces::entry;
using pieces::fileContent;
using pieces::store;

TEST_F(Store, MalformedStoresFailCleanly) {
    const Bytes good = entry(0, "a.txt", fileContent("hello"));
    const Bytes hello = fileContent("hello");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case damages one field or one piece of content around the same small file. In "stream
    // cut short" six bytes remain, and as the last four stand in the place of the CRC, only two
    // are left for the stream.
    const Case cases[] = {
        {"length beyond the file", store(entry(1, "Application", good), 1000000)},
        {"length of 4 GB", store(entry(1, "Application", good), 0xFFFFFFFF)},
        {"length too short for the magic", store(entry(1, "Application", good), 2)},
        {"root is a file", store(entry(0, "Application", good))},
        {"root has another name", store(entry(1, "Root", good))},
        {"root claims more than the store", store(entry(1, "Application", good, 100))},
        {"entry claims more than its folder", store(entry(1, "Application", entry(0, "a.txt", fileContent("hello"), 1)))},
        {"entry name count beyond the folder", store(entry(1, "Application", concat({Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}})))},
        {"stream cut short", store(entry(1, "Application", entry(0, "a.txt", Bytes(hello.begin(), hello.begin() + 6))))},
        {"content shorter than a CRC", store(entry(1, "Application", entry(0, "a.txt", Bytes{1, 2})))},
    };
    for (const auto& c : cases) {
        // Starts again from a bare image, so that the stores of earlier cases do not pile up in
        // front of this one.
        writeWholeFile(exe_, "MZ");
        appendRaw(c.bytes);
        // No a.txt lies beside the executable, so a lookup that falls back to that folder gives
        // the empty text too.
        EXPECT_EQ(find("a.txt"), "") << c.what;
        EXPECT_FALSE(testHost().fileExists(extra("a.txt"))) << c.what;
    }
}

TEST_F(Store, UnsafeNamesInAStoreAreNeverExtracted) {
    // The writer refuses such names, so the entries are assembled by hand. The sound file comes
    // last to show that extraction carries on past the refused ones.
    const Bytes hostile = concat({
        entry(0, "..", fileContent("up")),
        entry(0, "..\\evil.txt", fileContent("evil")),
        entry(0, "C:evil.txt", fileContent("evil")),
        entry(0, "NUL", fileContent("evil")),
        entry(1, "..", entry(0, "x.txt", fileContent("x"))),
        entry(0, "good.txt", fileContent("good")),
    });
    appendRaw(store(entry(1, "Application", hostile)));
    EXPECT_EQ(find(""), extra(""));
    EXPECT_EQ(readWholeFile(extra("good.txt")), "good");
    // These are places outside the extraction folder: "_extra" followed by "..\evil.txt" would end
    // up directly in the temporary folder, as would x.txt from the folder named "..".
    EXPECT_FALSE(testHost().fileExists(temp_ + "evil.txt"));
    EXPECT_FALSE(testHost().fileExists(temp_ + "x.txt"));
    EXPECT_FALSE(testHost().fileExists(scratch_.path() + "evil.txt"));
}

TEST_F(Store, EveryEntryLeftOutIsReportedWithItsPath) {
    const Bytes good = entry(0, "good.txt", fileContent("good"));
    struct Case {
        const char* what;
        Bytes rootContent;
        std::vector<std::string> listed;    // what list() gives
        std::vector<std::string> reported;  // the paths reported, listing or extracting
    };
    // A refused folder is reported once, as "../", and its child is listed but not reported again.
    // In the two size and length cases the sound file comes first, because nothing behind a broken
    // field can be located. Their report has the empty path, since the damage ends the listing of
    // the root.
    const Case cases[] = {
        {"refused names",
         concat({entry(0, "..\\evil.txt", fileContent("e")), entry(0, "NUL", fileContent("e")),
                 entry(0, "good.txt:stream", fileContent("e")), entry(1, "..", entry(0, "x.txt", fileContent("x"))), good}),
         {"..\\evil.txt", "NUL", "good.txt:stream", "..", "../x.txt", "good.txt"},
         {"..\\evil.txt", "NUL", "good.txt:stream", "../"}},
        {"a CRC mismatch", concat({entry(1, "d", entry(0, "bad.bin", fileContent("data", 1))), good}),
         {"d", "d/bad.bin", "good.txt"}, {"d/bad.bin"}},
        {"a 4 GB size field", concat({good, entry(0, "huge.bin", fileContent("x"), 0xFFFFFFF0)}), {"good.txt"}, {""}},
        {"an absurd name length", concat({good, Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}}), {"good.txt"}, {""}},
    };
    for (const auto& c : cases) {
        writeWholeFile(exe_, "MZ");
        appendRaw(store(entry(1, "Application", c.rootContent)));
        std::vector<std::string> reported;
        FileStoreReader reader(testHost(), exe_, temp_);
        reader.setReporter([&](const std::string& path, const std::string& reason) {
            EXPECT_FALSE(reason.empty());
            reported.push_back(path);
        });
        // Checking content is what brings the CRC mismatch to light here; a plain listing does not
        // inflate the files.
        const auto listed = reader.list(true);
        ASSERT_TRUE(listed) << c.what;
        std::vector<std::string> paths;
        for (const auto& item : *listed) paths.push_back(item.path);
        EXPECT_EQ(paths, c.listed) << c.what;
        EXPECT_EQ(reported, c.reported) << c.what << ", listing";

        // The same reader now extracts, and must report the same paths in the same order as it did
        // while listing.
        reported.clear();
        reader.additionalFile("");
        EXPECT_EQ(reported, c.reported) << c.what << ", extracting";
        EXPECT_EQ(readWholeFile(extra("good.txt")), "good") << c.what;
        // Without this, the good.txt of one case would be reused in the next, and its content
        // check would prove nothing.
        testHost().removeTree(extra(""));
    }
}

TEST_F(Store, ADamagedRootIsReportedAsTheStoresOwn) {
    std::vector<std::string> reasons;
    appendRaw(store(entry(0, "Application", fileContent("x"))));
    FileStoreReader reader(testHost(), exe_, temp_);
    reader.setReporter([&](const std::string& path, const std::string& reason) { reasons.push_back(path + "|" + reason); });
    EXPECT_FALSE(reader.list());
    // The empty text before the bar is the root's path. Comparing the whole vector also proves
    // that the problem is reported exactly once.
    EXPECT_EQ(reasons, std::vector<std::string>{"|the root entry is not the folder \"Application\""});
}

TEST_F(Store, AMarkerOfZeroMeansNoStore) {
    // The store is sound apart from its marker, so a reader that overlooked the marker would find
    // a.txt in it and extract it.
    appendRaw(store(entry(1, "Application", entry(0, "a.txt", fileContent("hello"))), std::nullopt, 0));
    EXPECT_EQ(find("a.txt"), "");
    writeWholeFile(scratch_.path() + "a.txt", "beside");
    EXPECT_EQ(find("a.txt"), scratch_.path() + "a.txt");
}

TEST(RelativePath, SplitsOnEitherSlashAndRefusesEscapes) {
    EXPECT_EQ(splitRelativePath("a/b\\\\c/"), (std::vector<std::string>{"a", "b", "c"}));
    // An empty path is accepted and has no parts, which differs from a refusal, where no vector is
    // returned at all.
    EXPECT_EQ(splitRelativePath(""), std::vector<std::string>{});
    // Device names are refused in any letter case and also with an extension. Windows drops
    // trailing dots and spaces, so such a name could reach a file other than the one it spells.
    for (const char* bad : {"..", "a/../b", ".", "a\\.\\b", "C:\\x", "x:y", "LPT1", "com9.txt",
                            "a/Aux.dat", "trailing.", "trailing ", "a?b", "a*", "pipe|", "\x01"}) {
        EXPECT_FALSE(splitRelativePath(bad)) << bad;
    }
    // Near misses that must pass: COM10 has two digits, "console" merely begins like a device
    // name, leading dots are harmless when more follows, and bytes above 0x7F are allowed.
    for (const char* good : {"...a", "COM10", "console.txt", "a b.swf", "\xE9t\xE9.txt"}) {
        EXPECT_TRUE(splitRelativePath(good)) << good;
    }
}

TEST(FileStoreWriter, RefusesUnsafeAndDuplicateNames) {
    // One writer serves the whole test, and the refusals further down depend on "a/b.txt" having
    // been added.
    FileStoreWriter writer;
    EXPECT_FALSE(writer.addFileBytes("../x", {}));
    EXPECT_FALSE(writer.addFileBytes("", {}));
    EXPECT_TRUE(writer.addFileBytes("a/b.txt", {}));
    EXPECT_FALSE(writer.addFileBytes("A/B.TXT", {}));
    EXPECT_FALSE(writer.addFileBytes("a/b.txt/c", {}));
    EXPECT_FALSE(writer.addFolder("a/B.txt"));
    // The folder already exists as the parent of b.txt, and adding a folder again succeeds.
    EXPECT_TRUE(writer.addFolder("a"));
    // The message comes from an earlier refusal; a successful add does not clear it.
    EXPECT_FALSE(writer.error().empty());
}

} // namespace
} // namespace lumox::package
