// The PE resource reader and the rebuilt resource section, on images made in memory.
#include "tools/lumox-pack/pe/image_rewriter.h"
#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_layout.h"
#include "tools/lumox-pack/pe/resource_reader.h"
#include "tools/lumox-pack/tests/synthetic_pe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lumox::pack {
namespace {

using testing::makeSyntheticPe;
using testing::playerLikeResources;
using testing::SyntheticPe;

// Parses bytes that are expected to be a valid image. A function that returns a value cannot use
// ASSERT, so on failure the test is marked as failed and a default synthetic image is returned,
// which lets the caller go on.
PeImage parsed(Bytes bytes) {
    std::string error;
    std::optional<PeImage> image = PeImage::parse(std::move(bytes), error);
    EXPECT_TRUE(image) << error;
    return image ? *image : PeImage::parse(makeSyntheticPe({}), error).value();
}

// Like parsed, reports a failure and still returns something usable, here the empty tree.
ResourceTree resourcesOf(const PeImage& image) {
    std::string error;
    std::optional<ResourceTree> tree = readResources(image, error);
    EXPECT_TRUE(tree) << error;
    return tree.value_or(ResourceTree{});
}

// The pointer leads into the image's section list, so the image must outlive it. Null means that
// no section has that name.
const PeSection* sectionNamed(const PeImage& image, const std::string& name) {
    for (const auto& s : image.sections()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Works on its own copy, so the caller's tree stays as it was. Because put replaces an item with
// the same key and language, a tree that already holds such a package still ends up with one. The
// lower-case "kavrel" is stored in capitals by ResourceKey::text.
ResourceTree withPackage(ResourceTree tree) {
    tree.put({ResourceKey::text("kavrel"), ResourceKey::text("ID"), 0, 0, Bytes(50, 7)});
    tree.put({ResourceKey::text("LUMOX"), ResourceKey::text("AfterInstall"), 0, 0, Bytes(3, 9)});
    tree.put({ResourceKey::text("LUMOX"), ResourceKey::text("Initialize"), 0, 0, Bytes(1000, 8)});
    return tree;
}

// The trees may list their items in different orders. Equal counts, plus a match for each expected
// item, rule out additions as well as losses.
void expectSameItems(const ResourceTree& expected, const ResourceTree& actual) {
    ASSERT_EQ(expected.items().size(), actual.items().size());
    for (const auto& item : expected.items()) {
        // find ignores the language and returns the lowest, so this comparison suits trees with
        // one language for each type and name.
        const ResourceItem* found = actual.find(item.type, item.name);
        ASSERT_TRUE(found) << item.type.display() << "/" << item.name.display();
        EXPECT_EQ(found->data, item.data) << item.type.display() << "/" << item.name.display();
        EXPECT_EQ(found->language, item.language);
        EXPECT_EQ(found->codePage, item.codePage);
    }
}

// The synthetic image is made from a known tree and read back, which checks the writer and the
// reader against each other.
TEST(PeResources, ReadsWhatTheLayoutWrote) {
    SyntheticPe spec;
    spec.resources = withPackage(playerLikeResources());
    const PeImage image = parsed(makeSyntheticPe(spec));
    expectSameItems(spec.resources, resourcesOf(image));
    // Names are stored in capitals, and found in any case.
    EXPECT_TRUE(resourcesOf(image).find(ResourceKey::text("Lumox"), ResourceKey::text("afterinstall")));
}

// The resource section of this image is followed by others, so it cannot grow where it is. The new
// tree goes into a section added at the end, and the old one stays in place under another name.
TEST(PeResources, ANewSectionGoesAfterTheLastWhenResourcesAreNotLast) {
    SyntheticPe spec;
    spec.resources = playerLikeResources();
    const PeImage before = parsed(makeSyntheticPe(spec));
    std::string error;
    // The tree is read from the image first and then extended, as a packaging run must do:
    // rewriteResources writes exactly the tree it is given.
    const std::optional<Bytes> out = rewriteResources(before, withPackage(resourcesOf(before)), error);
    ASSERT_TRUE(out) << error;
    const PeImage after = parsed(*out);

    expectSameItems(withPackage(playerLikeResources()), resourcesOf(after));
    ASSERT_EQ(after.sections().size(), before.sections().size() + 1);
    const PeSection& added = after.sections().back();
    EXPECT_EQ(added.name, ".rsrc");
    // The directory in the headers must lead to the new section; otherwise a reader would still
    // find the old resources.
    EXPECT_EQ(after.directory(kDirectoryResources).rva, added.virtualAddress);
    // The added section takes the name .rsrc, so the old one goes by .rsold.
    EXPECT_TRUE(sectionNamed(after, ".rsold"));
    // Every other section keeps its place and its bytes.
    for (std::size_t i = 0; i < before.sections().size(); ++i) {
        // The indices pair up because the new section is appended last. Names are not compared,
        // since the old resource section has been renamed.
        const PeSection& a = before.sections()[i];
        const PeSection& b = after.sections()[i];
        EXPECT_EQ(a.virtualAddress, b.virtualAddress);
        EXPECT_EQ(a.rawOffset, b.rawOffset);
        EXPECT_TRUE(std::equal(before.bytes().begin() + a.rawOffset, before.bytes().begin() + a.rawOffset + a.rawSize,
                               after.bytes().begin() + b.rawOffset));
    }
    // Both positions must be multiples of the alignments in the headers, one for the address in
    // memory and one for the offset in the file.
    EXPECT_EQ(added.virtualAddress % after.sectionAlignment(), 0u);
    EXPECT_EQ(added.rawOffset % after.fileAlignment(), 0u);
    // Offset 56 of the optional header is the size of the image in memory. It must reach the end
    // of the last section, rounded up to 4096: an end of 0x5123 gives 0x6122 after the addition
    // and 0x6000 after the mask.
    EXPECT_EQ(peU32(after.bytes(), after.optionalHeaderOffset() + 56),
              (added.virtualAddress + added.virtualSize + 0xFFF) & ~0xFFFu);
    // The symbol table moved behind the new section, intact.
    ASSERT_TRUE(before.symbolTable() && after.symbolTable());
    // At or behind the end of the new section's data, so the two do not overlap in the file.
    EXPECT_GE(after.symbolTableOffset(), added.rawOffset + added.rawSize);
    EXPECT_TRUE(std::equal(before.symbolTable()->begin(), before.symbolTable()->end(), after.symbolTable()->begin(),
                           after.symbolTable()->end()));
}

// With the resources in the last section, the section can be written again at the same place, so
// the number of sections stays the same however often an image is packaged.
TEST(PeResources, ALastResourceSectionIsRebuiltInPlaceAndRepackagingReplacesThePackage) {
    SyntheticPe spec;
    spec.resourcesLast = true;
    spec.withSymbols = false;
    spec.resources = playerLikeResources();
    const PeImage before = parsed(makeSyntheticPe(spec));
    std::string error;
    std::optional<Bytes> once = rewriteResources(before, withPackage(resourcesOf(before)), error);
    ASSERT_TRUE(once) << error;
    Bytes withTail = *once;
    withTail.insert(withTail.end(), {'K', 'A', 'F', 0, 1, 2, 3});  // an appended store is dropped
    const PeImage packaged = parsed(withTail);
    EXPECT_EQ(packaged.sections().size(), before.sections().size());

    ResourceTree again = resourcesOf(packaged);
    // Only the LUMOX items are taken out; the KAVREL item of the first build remains, and both
    // facts are checked at the end.
    again.removeType(ResourceKey::text("LUMOX"));
    const std::optional<Bytes> twice = rewriteResources(packaged, again, error);
    ASSERT_TRUE(twice) << error;
    const PeImage after = parsed(*twice);
    EXPECT_EQ(after.sections().size(), before.sections().size());
    // The file ends where the image's data ends, so the seven bytes appended above were not
    // carried over.
    EXPECT_EQ(twice->size(), after.imageDataEnd());
    EXPECT_FALSE(resourcesOf(after).find(ResourceKey::text("LUMOX"), ResourceKey::text("Initialize")));
    EXPECT_TRUE(resourcesOf(after).find(ResourceKey::text("KAVREL"), ResourceKey::text("ID")));
}

// A section that is last by address need not own the end of the file alone. Here two section
// headers are made to share the same bytes.
TEST(PeResources, ALastResourceSectionIsNotRebuiltInPlaceOverAnotherSectionsData) {
    // The code section's data lies inside the resource section's: cutting the file at the
    // resources would lose it, so the rebuilt image must keep every byte of it.
    SyntheticPe spec;
    spec.resourcesLast = true;
    spec.withSymbols = false;
    spec.resources = playerLikeResources();
    Bytes bytes = makeSyntheticPe(spec);
    const PeImage plain = parsed(bytes);
    const PeSection* code = nullptr;
    // Found through the directory's address and not by name, as this is the section that the
    // rebuild is concerned with.
    const PeSection* resources = plain.sectionAt(plain.directory(kDirectoryResources).rva);
    for (const auto& s : plain.sections()) {
        // Sections without bytes in the file are passed over, since they have nothing that could
        // be lost. If several qualify, the last one is taken.
        if (&s != resources && s.rawSize != 0) code = &s;
    }
    ASSERT_TRUE(code && resources);
    // The smaller of the two sizes keeps the shared range inside the resource section's data.
    const std::uint32_t size = std::min(code->rawSize, resources->rawSize);
    // Offsets 16 and 20 of a section header are the size and the position of its data in the file.
    // The change is made in bytes; plain keeps its own copy, so code and resources still describe
    // the old layout.
    pePutU32(bytes, code->headerOffset + 16, size);
    pePutU32(bytes, code->headerOffset + 20, resources->rawOffset);
    const PeImage before = parsed(bytes);
    // Copied before the rebuild, as the expected content of the shared range.
    const Bytes codeBytes(bytes.begin() + resources->rawOffset, bytes.begin() + resources->rawOffset + size);

    std::string error;
    const std::optional<Bytes> out = rewriteResources(before, withPackage(resourcesOf(before)), error);
    ASSERT_TRUE(out) << error;
    const PeImage after = parsed(*out);
    // Asserted first, because the comparison below would otherwise read past the end of a
    // shortened file.
    ASSERT_GE(out->size(), std::size_t(resources->rawOffset) + size);
    EXPECT_TRUE(std::equal(codeBytes.begin(), codeBytes.end(), out->begin() + resources->rawOffset));
    EXPECT_TRUE(resourcesOf(after).find(ResourceKey::text("KAVREL"), ResourceKey::text("ID")));
}

TEST(PeResources, AnEmptyItemLastInASectionThatFillsItsFileAlignmentReadsBack) {
    // With no padding behind the section's bytes, an empty item placed where they end would
    // have an address outside the section.
    const ResourceKey emptyType = ResourceKey::number(0xFFFF), fillerType = ResourceKey::number(0xFFFE);
    ResourceTree packaged = withPackage(playerLikeResources());
    packaged.put({emptyType, ResourceKey::number(1), 0, 0, {}});
    packaged.put({fillerType, ResourceKey::number(1), 0, 0, Bytes(8, 0xF1)});
    const std::size_t fileAlignment = parsed(makeSyntheticPe({})).fileAlignment();
    // Measured with a filler of 8 bytes; the next line makes the filler longer by what is missing
    // to a full alignment unit.
    const std::size_t size = layoutResources(packaged, 0).size();
    // With an alignment of 0x200 and a size of 0x1E10, the remainder is 0x10 and the filler grows
    // by 0x1F0, which brings the total to 0x2000. The outer remainder turns a full 0x200 into 0
    // when the size already fits. The key and language are the same, so put replaces the short
    // filler.
    packaged.put({fillerType, ResourceKey::number(1), 0, 0, Bytes(8 + (fileAlignment - size % fileAlignment) % fileAlignment, 0xF1)});
    ASSERT_EQ(layoutResources(packaged, 0).size() % fileAlignment, 0u);

    // Both ways of writing the section are tried, since each has to give the empty item an address
    // that the reader accepts.
    for (const bool resourcesLast : {false, true}) {
        SCOPED_TRACE(resourcesLast ? "rebuilt in place" : "in a new section");
        SyntheticPe spec;
        spec.resourcesLast = resourcesLast;
        spec.resources = playerLikeResources();
        std::string error;
        const std::optional<Bytes> out = rewriteResources(parsed(makeSyntheticPe(spec)), packaged, error);
        ASSERT_TRUE(out) << error;
        expectSameItems(packaged, resourcesOf(parsed(*out)));
    }
}

// There is no old section to rename or replace, so the rebuild has to add one and fill in the
// directory. Reading such an image gives an empty tree and no error.
TEST(PeResources, AnImageWithoutResourcesGetsASection) {
    SyntheticPe spec;
    spec.withResources = false;
    const PeImage before = parsed(makeSyntheticPe(spec));
    EXPECT_TRUE(resourcesOf(before).items().empty());
    std::string error;
    const std::optional<Bytes> out = rewriteResources(before, withPackage({}), error);
    ASSERT_TRUE(out) << error;
    expectSameItems(withPackage({}), resourcesOf(parsed(*out)));
}

// These headers are odd but still parse, so the rebuild has to cope with them when it picks an
// address and a file offset for the new section.
TEST(PeResources, ImplausibleHeadersStillGiveAnImageThatReadsBack) {
    SyntheticPe spec;
    spec.withResources = false;
    spec.withSymbols = false;
    const Bytes good = makeSyntheticPe(spec);
    const PeImage image = parsed(good);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
    };
    // The changes write to the bytes they are given and take their offsets from image, which was
    // parsed before any change.
    const Case cases[] = {
        {"headers claiming 64 MB", [&](Bytes& b) { pePutU32(b, image.optionalHeaderOffset() + 60, 0x4000000); }},
        {"every section at address 0, empty", [&](Bytes& b) {
             for (const auto& s : image.sections()) {
                 // The four words at offsets 8, 12, 16 and 20 are a section's size and address in
                 // memory and its size and offset in the file.
                 for (std::size_t at = s.headerOffset + 8; at < s.headerOffset + 24; at += 4) pePutU32(b, at, 0);
             }
         }},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        c.change(bytes);
        std::string error;
        const std::optional<Bytes> out = rewriteResources(parsed(bytes), withPackage({}), error);
        ASSERT_TRUE(out) << c.what << ": " << error;
        const PeImage after = parsed(*out);
        // An address of 0 would mean that there is no resource directory, so the new section may
        // not be placed there even when every other section claims to be.
        EXPECT_NE(after.directory(kDirectoryResources).rva, 0u) << c.what;
        // Data that began earlier would overwrite the section table.
        EXPECT_GE(after.sections().back().rawOffset, after.sectionTableEnd()) << c.what;
        expectSameItems(withPackage({}), resourcesOf(after));
    }
}

// Each case spoils one thing in a valid image. Some must be refused by PeImage::parse; the others
// have sound headers and must be refused by readResources.
TEST(PeResources, DamagedImagesFailWithAMessage) {
    SyntheticPe spec;
    spec.resources = playerLikeResources();
    const Bytes good = makeSyntheticPe(spec);
    const PeImage image = parsed(good);
    // The place in the file where the headers keep the address of the resource directory; one case
    // overwrites it.
    const std::size_t dirAt = image.directoryOffset(kDirectoryResources);
    const PeSection* rsrc = sectionNamed(image, ".rsrc");
    ASSERT_TRUE(rsrc);

    struct Case {
        const char* what;
        // Changes a copy of the good image, so the offsets taken from image and rsrc hold for each
        // case.
        std::function<void(Bytes&)> damage;
        bool parses;
    };
    const Case cases[] = {
        {"no MZ", [](Bytes& b) { b[0] = 'X'; }, false},
        {"PE offset past the end", [](Bytes& b) { pePutU32(b, 0x3C, 0x7FFFFFF0); }, false},
        {"too many sections", [&](Bytes& b) { pePutU16(b, image.coffHeaderOffset() + 2, 0xFFFF); }, false},
        {"section outside the file", [&](Bytes& b) { pePutU32(b, rsrc->headerOffset + 20, 0x7FFFFFFF); }, false},
        {"headers smaller than their section table", [&](Bytes& b) { pePutU32(b, image.optionalHeaderOffset() + 60, 0); }, false},
        {"cut after the headers", [](Bytes& b) { b.resize(0x400); }, false},
        {"directory outside every section", [&](Bytes& b) { pePutU32(b, dirAt, 0x900000); }, true},
        {"huge entry count", [&](Bytes& b) { pePutU16(b, rsrc->rawOffset + 14, 0xFFFF); }, true},
        {"subdirectory loops to the root", [&](Bytes& b) {
             // A directory has a header of 16 bytes, and the second word of an entry says where it
             // leads. The high bit marks a subdirectory and the remaining 0 is the offset of the
             // root, so the tree never ends unless the reader limits its depth.
             pePutU32(b, rsrc->rawOffset + 16 + 4, 0x80000000u);  // the first type leads back to the root
         }, true},
        {"data outside the image", [&](Bytes& b) {
             // The first data entry follows the directories; point every data RVA far away.
             for (std::size_t at = rsrc->rawOffset; at + 16 <= rsrc->rawOffset + rsrc->rawSize; at += 4) {
                 // A data entry is recognised by its shape: an address within the first 0x1000
                 // bytes of the section, followed by a size from 1 to 0xFFF.
                 if (peU32(b, at) >= rsrc->virtualAddress && peU32(b, at) < rsrc->virtualAddress + 0x1000 &&
                     peU32(b, at + 4) > 0 && peU32(b, at + 4) < 0x1000) {
                     pePutU32(b, at, 0x7FFF0000);
                 }
             }
         }, true},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        std::string error;
        const std::optional<PeImage> damaged = PeImage::parse(bytes, error);
        if (!c.parses) {
            EXPECT_FALSE(damaged) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            // Without an image there are no resources to read.
            continue;
        }
        ASSERT_TRUE(damaged) << c.what << ": " << error;
        EXPECT_FALSE(readResources(*damaged, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A fixture folder path of the source tree, as this program sees it (Wine shows it on Z:).
std::string fixture(const std::string& name) {
#ifdef _WIN32
    return std::string("Z:") + LUMOX_PACK_FIXTURES + "/" + name;
#else
    return std::string(LUMOX_PACK_FIXTURES) + "/" + name;
#endif
}

// Runs the same round trip on an image from a real linker, whose headers and resource layout were
// not made by the test helpers.
TEST(PeResources, AnImageLinkedByMinGWKeepsItsResourcesThroughTwoRebuilds) {
    std::ifstream in(fixture("mingw-seed.exe"), std::ios::binary);
    ASSERT_TRUE(in);
    const PeImage seed = parsed(Bytes((std::istreambuf_iterator<char>(in)), {}));
    const ResourceTree original = resourcesOf(seed);
    const ResourceItem* version = original.find(ResourceKey::number(16), ResourceKey::number(1));
    ASSERT_TRUE(version);
    // The seed already holds this item, so the put below replaces its data and does not add a
    // second one.
    ASSERT_TRUE(original.find(ResourceKey::text("KAVREL"), ResourceKey::text("ID")));

    std::string error;
    ResourceTree packaged = original;
    packaged.put({ResourceKey::text("KAVREL"), ResourceKey::text("ID"), 0, 0, Bytes(60, 5)});
    packaged.put({ResourceKey::text("LUMOX"), ResourceKey::text("Initialize"), 0, 0, Bytes(5000, 6)});
    const std::optional<Bytes> once = rewriteResources(seed, packaged, error);
    ASSERT_TRUE(once) << error;
    const PeImage after = parsed(*once);
    EXPECT_EQ(after.sections().size(), seed.sections().size());  // its resources are last: rebuilt in place
    const ResourceTree read = resourcesOf(after);
    EXPECT_EQ(read.find(ResourceKey::number(16), ResourceKey::number(1))->data, version->data);
    EXPECT_EQ(read.find(ResourceKey::text("KAVREL"), ResourceKey::text("ID"))->data, Bytes(60, 5));
    // The second rebuild gets the original tree, so the LUMOX item must vanish and the KAVREL item
    // must return to its first content.
    const std::optional<Bytes> twice = rewriteResources(after, original, error);
    ASSERT_TRUE(twice) << error;
    expectSameItems(original, resourcesOf(parsed(*twice)));
}

} // namespace
} // namespace lumox::pack
