// Shell.getFileVersionInfo on executables built with version resources, under Wine. The
// properties are listed sorted: the order of a for-in walk is the engine's own.
#include "hostlib/system/shell_helpers.h"
#include "hostlib/testing/host_class_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace lumox::testing {
namespace {

using ShellVersion = HostClassTest;

// One node of a version resource as the resource compiler lays it out: the three header words,
// the key with its terminator, the value and the children, each on a 4-byte boundary. A string
// value's length counts characters; `value` is written as it is, so it may lack a terminator.
struct VersionNode {
    std::u16string key;
    std::vector<char> value;
    // Characters for text (type 1), bytes for binary data (type 0). The size of `value` is kept
    // apart from it, since a text takes two bytes a character.
    WORD valueLength = 0;
    WORD type = 1;
    std::vector<VersionNode> children;
};

// Pads with zeros up to the next multiple of four: 10 bytes become 12, and 12 stay 12.
void AlignTo4(std::vector<char>& bytes) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
}

// Builds a node depth first. Six bytes are held free for the header, because the total length is
// known only once the children are in. A child is encoded on its own from offset 0; its inner
// alignment survives because it is appended at a multiple of four.
std::vector<char> Encode(const VersionNode& node) {
    std::vector<char> bytes(6);
    // Writes UTF-16 with the low byte first, terminator included.
    for (char16_t c : node.key + u'\0') {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    AlignTo4(bytes);
    bytes.insert(bytes.end(), node.value.begin(), node.value.end());
    for (const VersionNode& child : node.children) {
        // The padding goes in front of each child and not behind it, so a node's length never
        // counts filler after its last child.
        AlignTo4(bytes);
        const std::vector<char> encoded = Encode(child);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    const WORD header[3] = {static_cast<WORD>(bytes.size()), node.valueLength, node.type};
    std::memcpy(bytes.data(), header, sizeof header);
    return bytes;
}

// "Next" with its terminator gives a length of 5 and 10 bytes; "Unterminated" without one gives 12
// and 24 bytes.
VersionNode StringValue(const std::u16string& key, const std::u16string& text, bool terminated) {
    const std::u16string written = terminated ? text + u'\0' : text;
    VersionNode node{key, std::vector<char>(written.size() * 2), static_cast<WORD>(written.size()), 1, {}};
    std::memcpy(node.value.data(), written.data(), node.value.size());
    return node;
}

// A copy of a program without resources, given a version resource whose "Comments" value has no
// terminator and is followed directly by the next value.
std::string ProgramWithUnterminatedString(const std::string& copy) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x10000;
    fixed.dwFileVersionMS = 0x10002;
    VersionNode root{u"VS_VERSION_INFO", std::vector<char>(sizeof fixed), sizeof fixed, 0, {}};
    std::memcpy(root.value.data(), &fixed, sizeof fixed);
    // The sizes make the case work. The "Comments" node is 6 header bytes, 18 of key and 24 of
    // value, 48 in all. That is already a multiple of four, so no zero padding follows that could
    // pass for a terminator.
    VersionNode table{u"040904B0", {}, 0, 1,
                      {StringValue(u"Comments", u"Unterminated", false), StringValue(u"CompanyName", u"Next", true)}};
    root.children.push_back({u"StringFileInfo", {}, 0, 1, {table}});
    // Language and code page, the same pair that the table's key "040904B0" spells. The two must
    // agree for the strings to be found through the translation.
    const WORD translation[2] = {0x0409, 0x04B0};
    VersionNode var{u"Translation", std::vector<char>(sizeof translation), sizeof translation, 0, {}};
    std::memcpy(var.value.data(), translation, sizeof translation);
    root.children.push_back({u"VarFileInfo", {}, 0, 1, {var}});
    std::vector<char> block = Encode(root);

    if (!CopyFileA(WinePath(LUMOX_SHELL_MARKER).c_str(), copy.c_str(), FALSE)) return "cannot copy the program";
    // FALSE keeps the resources the copy already has.
    HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
    if (update == nullptr) return "cannot open the copy for resources";
    // 16 is the resource type RT_VERSION, and 1 is the id under which a version resource is
    // stored.
    const bool added = UpdateResourceA(update, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), block.data(),
                                       static_cast<DWORD>(block.size()));
    // EndUpdateResourceA comes first in the condition so that it runs in either case: it writes
    // the change, or discards it when adding failed, and ends the update.
    if (!EndUpdateResourceA(update, !added) || !added) return "cannot write the version resource";
    return "";
}

TEST_F(ShellVersion, AFullResourceGivesItsNumbersTranslationAndEveryString) {
    Global("fullPath") = Str(WinePath(LUMOX_VERSION_FULL));
    const ScriptOutcome outcome = RunScript(
        "var v = Shell.getFileVersionInfo(fullPath); var names = [];"
        "for (var k in v) names.push(k + '=' + v[k]); names.sort(); names.join('|')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last,
              "comments=test comments|companyName=Test Company|fileDescription=Version test program|"
              "fileVersion=1.2.3.4|fileVersionNum=281483566841860|internalName=version_full|"
              "legalCopyright=Copyright nobody|legalTrademarks=|originalFilename=shell_version_full.exe|"
              "privateBuild=private 9|productName=Version Test|productVersion=5.6.7.8|"
              "productVersionNum=1407400653815816|specialBuild=special 10|translation=67699888");
}

TEST_F(ShellVersion, WithoutATranslationOnlyTheNumbers) {
    Global("fixedPath") = Str(WinePath(LUMOX_VERSION_FIXED));
    const ScriptOutcome outcome = RunScript(
        "var v = Shell.getFileVersionInfo(fixedPath); var names = [];"
        "for (var k in v) names.push(k + '=' + v[k]); names.sort(); names.join('|')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    // The string properties are absent altogether, not present and empty: the for-in walk would
    // have listed them.
    EXPECT_EQ(outcome.last, "fileVersionNum=281483566841860|productVersionNum=1407400653815816");
}

TEST_F(ShellVersion, AStringWithoutTerminatorEndsAtItsLength) {
    const std::string copy = PathOf("unterminated.exe");
    ASSERT_EQ(ProgramWithUnterminatedString(copy), "");
    Global("path") = Str(copy);
    const ScriptOutcome outcome =
        RunScript("var v = Shell.getFileVersionInfo(path); v.comments + '|' + v.companyName + '|' + v.translation");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    // A reader that looked for a terminator would run on from the twelfth character into the
    // CompanyName node. "Next" shows that the value behind it is still found.
    EXPECT_EQ(outcome.last, "Unterminated|Next|67699888");
}

TEST_F(ShellVersion, NoResourceATextFileAndAMissingFileGiveNull) {
    std::ofstream(PathOf("text.txt")) << "not a program\r\n";
    // Three ways to have no version data: a program without the resource, a file that is no
    // program, and no file at all. The call without an argument below is the fourth.
    for (const std::string& path : {WinePath(LUMOX_SHELL_MARKER), PathOf("text.txt"), PathOf("missing.exe")}) {
        EXPECT_EQ(Call("Shell", "getFileVersionInfo", {Str(path)}).tag, TAG_NULL) << path;
    }
    EXPECT_EQ(Call("Shell", "getFileVersionInfo").tag, TAG_NULL);
}

} // namespace
} // namespace lumox::testing
