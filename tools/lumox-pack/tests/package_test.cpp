// Building, listing and extracting packages, with a player image made in memory.
#include "engine/module/code_builder.h"
#include "tools/lumox-pack/description/description_reader.h"
#include "tools/lumox-pack/package/package_builder.h"
#include "tools/lumox-pack/package/package_extraction.h"
#include "tools/lumox-pack/package/package_listing.h"
#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_reader.h"
#include "tools/lumox-pack/tests/synthetic_pe.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include "hostlib/crypto/md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumox::pack {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A file that cannot be opened reads as an empty string, because the iterator over a failed stream
// is at its end from the start. Checks against non-empty content therefore still fail for a
// missing file.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string md5Of(const std::string& s) { return crypto::toHex(crypto::Md5::digest(crypto::asBytes(s))); }

// A description with every field set away from its default, its files, and a player image.
class Package : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests with different names never share files,
    // even when they run at the same time.
    Package() : base_(fs::temp_directory_path() / ("lumox-pack-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        // A run that was stopped before the destructor leaves its folder behind; old outputs there
        // would upset checks such as the count of partial files.
        fs::remove_all(base_);
        fs::create_directories(base_ / "app" / "movies" / "intro");
        // Nothing is written here, so the folder reaches the package only if folders are stored as
        // entries of their own.
        fs::create_directories(base_ / "app" / "empty");
        write("app/movies/Main.swf", std::string(20000, 'm'));
        write("app/movies/intro/One.swf", "one");
        write("app/help.chm", "help");
        // The leading "BM" is the BMP signature. round.msk lacks it, which lets the failed-build
        // test offer that file as a bitmap that must be refused.
        write("about.bmp", "BM" + std::string(60, 'b'));
        write("round.msk", "round mask");
        CodeBuilder module;
        module.function(".main").sym(OP_GETGLOBAL, "hookRan").op(OP_END);
        const auto bytes = module.build();
        // One module arrives already compiled and the next as source text, so a description naming
        // both takes the two ways a module can enter a package.
        write("after.lxc", std::string(bytes.begin(), bytes.end()));
        write("init.lxs", "var started = 1;\n");
        testing::SyntheticPe spec;
        spec.resources = testing::playerLikeResources();
        const Bytes player = testing::makeSyntheticPe(spec);
        write("player.exe", std::string(player.begin(), player.end()));
    }
    ~Package() override { fs::remove_all(base_); }

    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before the next call reads it. It creates no folders: the parent must exist. An existing
    // file is replaced.
    void write(const std::string& name, const std::string& content) { std::ofstream(base_ / name, std::ios::binary) << content; }
    std::string path(const std::string& name) const { return systemPath(base_ / name); }

    // Goes through a real app.json, so the description reader is tested along with the builder. An
    // unreadable description is recorded as a test failure and gives a default report, without
    // calling the builder.
    BuildReport build(const std::string& json, const std::string& output = "out.exe") {
        write("app.json", json);
        const DescriptionResult read = readDescriptionFile(base_ / "app.json");
        EXPECT_TRUE(read.description) << read.error;
        if (!read.description) return {};
        // A player named in the description wins over the fixture's player.exe; the case with
        // "player": "round.msk" depends on this.
        const std::string player = read.description->player.empty() ? path("player.exe") : read.description->player;
        return buildPackage(*read.description, player, path(output));
    }

    // Reads out.exe, the default output of build(), so a package built under another name is not
    // seen here. A failed listing is recorded as a test failure and returned as an empty object.
    Json list(bool showKey = true) {
        std::string error;
        const auto listing = listPackage(path("out.exe"), {showKey}, error);
        EXPECT_TRUE(listing) << error;
        return listing.value_or(Json::object());
    }

    // Files in the test folder whose names show a half-written output.
    int partialFiles() const {
        // Looks at the top level of the folder only, which is where build() puts its output. Each
        // comparison adds 0 or 1 to the count.
        int count = 0;
        for (const auto& entry : fs::directory_iterator(base_)) count += entry.path().filename().string().find(".partial") != std::string::npos;
        return count;
    }

    fs::path base_;
};

// The file names must match what the constructor writes. A settings field added here also changes
// the count of 44 that the listing test expects.
const char* const kFullDescription = R"({
  "identifier": "LumoxPackTest/Full Profile",
  "settings": {
    "applicationName": "Full", "description": "A description", "companyName": "Acme", "copyright": "(c) Acme",
    "trademarks": "TM", "comments": "Comments", "version": "1.2.3",
    "windowShape": 2, "borderStyle": "0x1000", "borderIcons": 4352, "scaleMode": 256,
    "maskName": "round", "caption": "Full caption", "windowSize": 3, "width": 800, "height": 600,
    "position": 9, "x": 65535, "y": 12, "keepRatio": 1, "leftButton": 1, "rightButton": 2,
    "keyPress": 256, "exitKeys": 17, "systemLocks": 273, "hotKeyCode": 81, "hotKeyModifiers": 6,
    "contextMenu": 4099, "behaviour": 4354, "miscFlags": 4369, "backgroundColour": 3368601,
    "helpFile": "help.chm", "linkText": "Home", "linkTarget": "http://example.invalid/",
    "mailText": "Mail", "mailTarget": "someone@example.invalid", "linkColour": 255, "mailColour": 65280,
    "linkFont": {"height": -14, "width": 1, "escapement": 2, "orientation": 3, "weight": 700, "italic": 1,
                 "underline": 0, "strikeOut": 1, "charSet": 0, "outPrecision": 3, "clipPrecision": 2,
                 "quality": 5, "pitchAndFamily": 34, "faceName": "Tahoma"},
    "mailFont": {"height": 20, "faceName": "Courier New"},
    "aboutFlags": 4352, "reserved43": 7, "pictureFile": "about.png", "reserved46": "kept"
  },
  "mainMovie": "movies/Main.swf",
  "packageKey": "key of the package",
  "files": "app",
  "modules": {"AfterInstall": "after.lxc", "Initialize": "init.lxs"},
  "aboutBitmap": "about.bmp",
  "masks": {"round": "round.msk", "bare": null},
  "flashPlayer": {"kind": "quietInstaller", "path": "movies/intro/One.swf"},
  "compression": 1
})";

TEST_F(Package, MenuTreesArePackagedInCapitalsAndListedAsDescribed) {
    const std::string menus = R"({"Main": [{"caption": "File", "children": [
            {"caption": "Save\tCTRL+S", "command": "save", "icon": "icons/save.ico", "checked": true, "default": true},
            {"separator": true}, {"caption": "Quit", "command": "quit", "disabled": true, "grayed": true},
            {"caption": "More", "children": [{"caption": "Caf\u00e9", "command": "cafe"}]}]},
            {"caption": "Help", "command": "help"}],
        "tray": []})";
    const BuildReport report = build(R"({"identifier": "LumoxPackTest/Menus", "menus": )" + menus + "}");
    ASSERT_TRUE(report.ok) << report.error;
    const Json listed = list();
    const Json described = Json::parse(menus);
    // Stops here when the key is missing, because [] on a constant JSON object requires the key to
    // exist.
    ASSERT_TRUE(listed.contains("menus")) << listed.dump(2);
    // The name is looked up in capitals while the items must equal the description exactly. The
    // listing may not add a key for an unset flag: "Quit" must come back without "checked".
    EXPECT_EQ(listed["menus"]["MAIN"], described["Main"]);
    EXPECT_EQ(listed["menus"]["TRAY"], described["tray"]);
    // The text after << is evaluated only when the check fails, and then "problems" does exist.
    EXPECT_FALSE(listed.contains("problems")) << listed["problems"].dump();
    int menuResources = 0;
    // Each menu is a resource of its own, so "Main" and the empty "tray" give 2.
    for (const auto& resource : listed["resources"]) menuResources += resource["type"] == "MENUS";
    EXPECT_EQ(menuResources, 2);
}

TEST_F(Package, ListingReproducesEveryFieldOfTheDescription) {
    const BuildReport report = build(kFullDescription);
    ASSERT_TRUE(report.ok) << report.error;
    const Json description = Json::parse(kFullDescription);
    const Json listed = list();

    EXPECT_EQ(listed["identifier"], description["identifier"]);
    EXPECT_EQ(listed["identifierAuthentic"], true);
    EXPECT_EQ(listed["fingerprintMatchesSettings"], true);
    for (const auto& [field, value] : description["settings"].items()) {
        if (value.is_object()) {
            // Fonts are compared member by member because mailFont gives only height and faceName,
            // and the listed font may hold more than those.
            for (const auto& [key, part] : value.items()) EXPECT_EQ(listed["settings"][field][key], part) << field << "." << key;
        } else if (value.is_string() && value.get<std::string>().rfind("0x", 0) == 0) {
            // The listing gives numbers where the description may use hexadecimal text: "0x1000"
            // must come back as 4096.
            EXPECT_EQ(listed["settings"][field], std::stoul(value.get<std::string>(), nullptr, 16)) << field;
        } else {
            EXPECT_EQ(listed["settings"][field], value) << field;
        }
    }
    // The loop walks the description's fields only, so this count is what catches a listed field
    // that the description does not set.
    EXPECT_EQ(listed["settings"].size(), 44u);  // every named field, none left out
    EXPECT_EQ(listed["mainMovie"], description["mainMovie"]);
    EXPECT_EQ(listed["packageKey"], description["packageKey"]);
    EXPECT_EQ(listed["flashPlayer"], description["flashPlayer"]);
    EXPECT_EQ(listed["aboutBitmap"]["md5"], md5Of(readAll(base_ / "about.bmp")));
    ASSERT_EQ(listed["masks"].size(), 2u);
    EXPECT_EQ(listed["masks"]["round"]["md5"], md5Of(readAll(base_ / "round.msk")));
    // A mask described as null has no file to hash, yet it stays in the listing by name, which is
    // why two masks are counted above.
    EXPECT_TRUE(listed["masks"]["bare"].is_null());
    ASSERT_EQ(listed["modules"].size(), 2u);
    EXPECT_EQ(listed["modules"]["AFTERINSTALL"]["md5"], md5Of(readAll(base_ / "after.lxc")));
    EXPECT_GT(listed["modules"]["INITIALIZE"]["size"], 4);  // compiled from its source

    std::vector<std::string> files;
    for (const auto& entry : listed["files"]) files.push_back(entry["path"]);
    // The order counts as well: a folder ends in a slash and comes before its contents. Paths
    // start below "app", which is not listed itself.
    const std::vector<std::string> expected = {"empty/", "help.chm", "movies/", "movies/Main.swf", "movies/intro/", "movies/intro/One.swf"};
    EXPECT_EQ(files, expected);

    // The player's own resources are all still there, byte for byte.
    std::string error;
    const std::string built = readAll(base_ / "out.exe");
    const auto image = PeImage::parse(Bytes(built.begin(), built.end()), error);
    ASSERT_TRUE(image) << error;
    const auto tree = readResources(*image, error);
    ASSERT_TRUE(tree) << error;
    const ResourceTree own = testing::playerLikeResources();
    for (const auto& item : own.items()) {
        // Looking up by type and name lets the resources added by the package sit beside the
        // player's own without disturbing the check.
        const ResourceItem* kept = tree->find(item.type, item.name);
        ASSERT_TRUE(kept) << item.type.display() << " " << item.name.display();
        EXPECT_EQ(kept->data, item.data);
    }
}

TEST_F(Package, TheKeyIsHiddenUnlessAskedForAndDefaultsFillTheRest) {
    ASSERT_TRUE(build(R"({"identifier": "K", "packageKey": "secret"})").ok);
    const Json listed = list(false);
    EXPECT_EQ(listed["packageKey"], "(set)");
    // Searches the whole listing, so the key may not show up under some other field either.
    EXPECT_EQ(listed.dump().find("secret"), std::string::npos);
    // The full description sets this field to 4352, which is 0x1100, so the default 0x111 cannot
    // be mistaken for it.
    EXPECT_EQ(listed["settings"]["borderIcons"], 0x111);
    EXPECT_EQ(listed["mainMovie"], "");
    EXPECT_FALSE(listed.contains("flashPlayer"));  // a one-byte "FP": no package
    EXPECT_FALSE(listed.contains("files"));        // no store appended
    EXPECT_TRUE(listed["masks"].empty());
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

TEST_F(Package, ExtractionWritesTheFilesOutAndRefusesToOverwrite) {
    ASSERT_TRUE(build(kFullDescription).ok);
    // An empty last argument selects the whole store.
    std::vector<std::string> problems = extractPackage(path("out.exe"), path("x"), "");
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(readAll(base_ / "x" / "movies" / "Main.swf"), std::string(20000, 'm'));
    EXPECT_EQ(readAll(base_ / "x" / "movies" / "intro" / "One.swf"), "one");
    EXPECT_TRUE(fs::is_directory(base_ / "x" / "empty"));
    // The first extraction already wrote help.chm into x, so selecting just that file must give
    // exactly one problem.
    problems = extractPackage(path("out.exe"), path("x"), "help.chm");
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0], systemPath(base_ / "x" / "help.chm") + ": refused: already exists");

    // The selection ignores case and accepts a backslash. Naming a folder takes what is below it,
    // written under its full stored path, while Main.swf beside it stays out.
    problems = extractPackage(path("out.exe"), path("y"), "MOVIES\\intro");
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(readAll(base_ / "y" / "movies" / "intro" / "One.swf"), "one");
    EXPECT_FALSE(fs::exists(base_ / "y" / "movies" / "Main.swf"));
    // A path that climbs out and a name the store lacks must both be reported, not pass as an
    // extraction of nothing.
    EXPECT_FALSE(extractPackage(path("out.exe"), path("z"), "../movies").empty());
    EXPECT_FALSE(extractPackage(path("out.exe"), path("z"), "nothing.txt").empty());
    for (const auto& entry : fs::directory_iterator(base_ / "x")) EXPECT_EQ(entry.path().filename().string().find(".lumox-extract"), std::string::npos);
}

TEST_F(Package, AFailedBuildLeavesNoExecutableBehind) {
    write("bad.lxc", "not a module");
    write("bad.lxs", "var = ;\n");
    // An output from before must survive every failing build below unchanged.
    write("out.exe", "the previous build");
    struct Case {
        std::string json;
        std::string message;
    };
    // Each message is searched for inside the error, so the text around it, such as a path, is
    // free to differ.
    const Case cases[] = {
        {R"({"identifier": "a", "modules": {"Bad": "bad.lxc"}})", "is not a compiled module"},
        {R"({"identifier": "a", "modules": {"Bad": "bad.lxs"}})", "does not compile:\nerror: line 0"},
        {R"({"identifier": "a", "aboutBitmap": "round.msk"})", "field 'aboutBitmap': is not a BMP file"},
        {R"({"identifier": "a", "player": "round.msk"})", "not a Windows executable"},
    };
    for (const auto& c : cases) {
        const BuildReport report = build(c.json);
        EXPECT_FALSE(report.ok) << c.json;
        EXPECT_NE(report.error.find(c.message), std::string::npos) << report.error;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of a whole
        // executable.
        EXPECT_TRUE(readAll(base_ / "out.exe") == "the previous build") << c.json;
        EXPECT_EQ(partialFiles(), 0);
    }
#ifndef _WIN32
    // A file of the folder that cannot be read fails the store; nothing is left.
    fs::create_symlink(base_ / "gone.bin", base_ / "app" / "dangling.bin");
    // The link points to gone.bin, which was never written. A new output name is used because
    // out.exe already exists, so its presence would prove nothing.
    const BuildReport broken = build(R"({"identifier": "a", "files": "app"})", "new.exe");
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.error.find("field 'files'"), std::string::npos) << broken.error;
    EXPECT_FALSE(fs::exists(base_ / "new.exe"));
    EXPECT_EQ(partialFiles(), 0);
#endif
}

} // namespace
} // namespace lumox::pack
