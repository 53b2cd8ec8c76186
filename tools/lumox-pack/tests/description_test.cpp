// Description files: every field read, the documented defaults, and one clear message per fault.
#include "tools/lumox-pack/description/default_settings.h"
#include "tools/lumox-pack/description/description_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumox::pack {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder with the files its descriptions name. parse passes that folder along as
// the base, so relative paths such as "about.bmp" are looked up there and not in the working
// directory.
class Description : public ::testing::Test {
protected:
    // The folder name ends in the test's own name, so tests of this fixture do not delete each
    // other's files when they run at the same time.
    Description() : base_(fs::temp_directory_path() / ("lumox-pack-description-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(base_ / "files" / "movies");
        // The tests below expect these few bytes to be enough for a description to be accepted;
        // whether the contents are usable is not examined here.
        write("files/movies/main.swf", "FWS");
        write("about.bmp", "BM................");
        write("round.msk", "mask");
        write("init.lxc", "LX1b");
    }
    ~Description() override { fs::remove_all(base_); }

    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next call reads it. The parent folder must already exist.
    void write(const std::string& name, const std::string& content) { std::ofstream(base_ / name, std::ios::binary) << content; }
    DescriptionResult parse(const std::string& json) { return parseDescription(json, base_); }

    fs::path base_;
};

TEST_F(Description, ReadsEveryFieldAndKeepsDefaultsForTheRest) {
    // Numbers are given in three spellings on purpose: plain (640), hexadecimal text ("0x1E0",
    // which is 256 + 14 * 16 = 480) and decimal text ("16"). The settings left out here are the
    // ones compared with defaultSettings() below.
    const DescriptionResult r = parse(R"({
        "identifier": "Acme/Demo",
        "settings": {"applicationName": "Démo", "width": 640, "height": "0x1E0", "borderStyle": "16",
                     "linkFont": {"faceName": "Tahoma", "height": -11}},
        "mainMovie": "movies/main.swf", "packageKey": "k", "files": "files",
        "modules": {"Initialize": "init.lxc"}, "aboutBitmap": "about.bmp",
        "masks": {"round": "round.msk", "bare": null},
        "flashPlayer": {"kind": "cabinetInstaller", "path": "flash/setup.exe"}, "compression": 0})");
    ASSERT_TRUE(r.description) << r.error;
    const ApplicationDescription& d = *r.description;
    EXPECT_EQ(d.identifier, "Acme/Demo");
    // The two UTF-8 bytes of é become the single byte 0xE9. The escape in the literal ends before
    // the m, which is not a hexadecimal digit.
    EXPECT_EQ(d.settings.applicationName, "D\xE9mo");  // ANSI
    EXPECT_EQ(d.settings.caption, d.settings.applicationName);  // the caption's default
    EXPECT_EQ(d.settings.width, 640);
    EXPECT_EQ(d.settings.height, 480);
    EXPECT_EQ(d.settings.borderStyle, 16u);
    EXPECT_EQ(d.settings.linkFont.faceName, "Tahoma");
    EXPECT_EQ(d.settings.linkFont.height, -11);
    // A font object that is given only in part is filled up field by field: faceName and height
    // come from the JSON, the weight from the default font.
    EXPECT_EQ(d.settings.linkFont.weight, defaultSettings().linkFont.weight);
    EXPECT_EQ(d.settings.borderIcons, defaultSettings().borderIcons);
    EXPECT_EQ(d.mainMovie, "movies/main.swf");
    EXPECT_EQ(d.packageKey, "k");
    // The sizes are asserted, not just expected, because the lines after them index into the
    // vector.
    ASSERT_EQ(d.modules.size(), 1u);
    EXPECT_EQ(d.modules[0].name, "Initialize");
    ASSERT_EQ(d.masks.size(), 2u);
    EXPECT_EQ(d.masks[0].name, "round");
    // A null mask is still an entry, with its name kept and its path empty. It comes second
    // because the order of the JSON is kept.
    EXPECT_TRUE(d.masks[1].path.empty());
    ASSERT_TRUE(d.flashPlayer);
    EXPECT_EQ(d.flashPlayer->kind, package::FlashPlayerKind::CabinetInstaller);
    EXPECT_EQ(d.compression, 0);
}

TEST_F(Description, FaultsNameTheFieldAndTheReason) {
    // One character more than the 259 that a text setting may hold.
    const std::string longText(260, 'x');
    struct Case {
        std::string json;
        std::string message;
    };
    // Each message is the beginning of the expected error, so an entry may stop early, as "must
    // be" does for the player kind. The numbers sit just past their limits: 65536 and -1 for 0 to
    // 65535, 256 for a byte, 10 for a compression of 0 to 9, and 256 letters for a key of at most
    // 255. The field path joins its parts with a dot, so the mask "../up" under "masks" reads
    // "masks.../up".
    const Case cases[] = {
        {R"({"identifier": )", "not valid JSON"},
        {R"([1])", "field '(top)': a description is a JSON object"},
        {R"({})", "field 'identifier': is required"},
        {R"({"identifier": ""})", "field 'identifier': must name a registry key"},
        {R"({"identifier": "a", "colour": 1})", "field 'colour': is not a description field"},
        {R"({"identifier": "a", "settings": {"widht": 1}})", "field 'settings.widht': is not a settings field"},
        {R"({"identifier": "a", "settings": {"width": 65536}})", "field 'settings.width': must be a whole number from 0 to 65535"},
        {R"({"identifier": "a", "settings": {"width": -1}})", "field 'settings.width': must be a whole number from 0 to 65535"},
        {R"({"identifier": "a", "settings": {"behaviour": "0xZZ"}})", "field 'settings.behaviour': must be a whole number"},
        {R"({"identifier": "a", "settings": {"behaviour": 1.5}})", "field 'settings.behaviour': must be a whole number"},
        {R"({"identifier": "a", "settings": {"caption": ")" + longText + R"("}})", "field 'settings.caption': is longer than 259 characters"},
        {R"({"identifier": "a", "settings": {"caption": "\u4e2d"}})", "field 'settings.caption': holds a character the ANSI code page cannot show"},
        {R"({"identifier": "a", "settings": {"caption": 5}})", "field 'settings.caption': must be a text"},
        {R"({"identifier": "a", "settings": {"linkFont": {"size": 1}}})", "field 'settings.linkFont.size': is not a font field"},
        {R"({"identifier": "a", "settings": {"linkFont": {"italic": 256}}})", "field 'settings.linkFont.italic': must be a whole number from 0 to 255"},
        {R"({"identifier": "a", "files": "nowhere"})", "field 'files': no such folder: nowhere"},
        {R"({"identifier": "a", "aboutBitmap": "missing.bmp"})", "field 'aboutBitmap': no such file: missing.bmp"},
        {R"({"identifier": "a", "modules": {"#1": "init.lxc"}})", "field 'modules.#1': a module name neither starts with '#'"},
        {R"({"identifier": "a", "modules": {"Init": "about.bmp"}})", "field 'modules.Init': must be a .lxc module or a .lxs source file"},
        {R"({"identifier": "a", "modules": {"Init": "init.lxc", "INIT": "init.lxc"}})", "field 'modules.INIT': names the same module as 'Init'"},
        {R"({"identifier": "a", "masks": {"../up": null}})", "field 'masks.../up': a mask name must make a safe file name"},
        {R"({"identifier": "a", "mainMovie": "../outside.swf"})", "field 'mainMovie': must be a relative path inside the additional files"},
        {R"({"identifier": "a", "packageKey": ")" + std::string(256, 'k') + R"("})", "field 'packageKey': is longer than 255 characters"},
        {R"({"identifier": "a", "flashPlayer": {"kind": "ocx", "path": "a"}})", "field 'flashPlayer.kind': must be"},
        {R"({"identifier": "a", "flashPlayer": {"kind": "controlFile"}})", "field 'flashPlayer.path': is required"},
        {R"({"identifier": "a", "compression": 10})", "field 'compression': must be a whole number from 0 to 9"},
    };
    for (const auto& c : cases) {
        const DescriptionResult r = parse(c.json);
        EXPECT_FALSE(r.description) << c.json;
        // Searching backwards from position 0 can match only there, so 0 means that the error
        // starts with the message; a match further in does not count.
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << c.json << "\n gave: " << r.error;
    }
}

TEST_F(Description, MenusAreNamedTreesOfItems) {
    const DescriptionResult r = parse(R"({"identifier": "a", "menus": {
        "Main": [{"caption": "File", "children": [
                     {"caption": "Save\tCTRL+S", "command": "save", "icon": "icons/save.ico", "checked": true, "default": true},
                     {"separator": true},
                     {"caption": "Quit", "command": "quit", "grayed": true, "disabled": false}]},
                 {"caption": "Empty", "subMenu": true}],
        "Tray": []}})");
    ASSERT_TRUE(r.description) << r.error;
    const auto& menus = r.description->menus;
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].name, "Main");
    EXPECT_TRUE(menus[1].items.empty());
    ASSERT_EQ(menus[0].items.size(), 2u);
    const ui::MenuTreeItem& file = menus[0].items[0];
    EXPECT_EQ(file.flags, ui::kMenuItemSubMenu);
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(file.children[0], (ui::MenuTreeItem{ui::kMenuItemChecked | ui::kMenuItemDefault, "save", "Save\tCTRL+S", "icons/save.ico", {}}));
    EXPECT_EQ(file.children[1].flags, ui::kMenuItemSeparator);
    EXPECT_EQ(file.children[2].flags, ui::kMenuItemGrayed);
    EXPECT_EQ(menus[0].items[1].flags, ui::kMenuItemSubMenu);
}

TEST_F(Description, MenuFaultsNameTheField) {
    std::string deep = R"({"caption": "leaf"})";
    for (std::size_t i = 0; i < ui::kMaxMenuTreeDepth; ++i) deep = R"({"caption": "level", "children": [)" + deep + "]}";
    const struct {
        std::string menus;
        std::string message;
    } cases[] = {
        {R"([])", "field 'menus': must be an object"},
        {R"({"Main": {}})", "field 'menus.Main': must be a list of menu items"},
        {R"({"Main": [5]})", "field 'menus.Main[0]': a menu item is an object"},
        {R"({"Main": [{"captoin": "x"}]})", "field 'menus.Main[0].captoin': is not a menu item field"},
        {R"({"Main": [{"children": [{"chekced": true}]}]})", "field 'menus.Main[0].children[0].chekced': is not a menu item field"},
        {R"({"Main": [{"checked": 1}]})", "field 'menus.Main[0].checked': must be true or false"},
        {R"({"Main": [{"caption": "中"}]})", "field 'menus.Main[0].caption': holds a character the ANSI code page cannot show"},
        {R"({"Main": [{"command": 3}]})", "field 'menus.Main[0].command': must be a text"},
        {R"({"Main": [{"children": 3}]})", "field 'menus.Main[0].children': must be a list of menu items"},
        {R"({"Main": [{"subMenu": false, "children": []}]})", "field 'menus.Main[0].children': belongs to a sub-menu"},
        {R"({"Main": [)" + deep + "]}", "field 'menus.Main[0]"},
        {R"({"#1": []})", "field 'menus.#1': a menu name neither starts with '#'"},
        {R"({"Main": [], "MAIN": []})", "field 'menus.MAIN': names the same menu as 'Main'"},
    };
    for (const auto& c : cases) {
        const DescriptionResult r = parse(R"({"identifier": "a", "menus": )" + c.menus + "}");
        EXPECT_FALSE(r.description) << c.menus;
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << c.menus << "\n gave: " << r.error;
    }
    const DescriptionResult tooDeep = parse(R"({"identifier": "a", "menus": {"Main": [)" + deep + "]}}");
    EXPECT_NE(tooDeep.error.find("nests deeper than 32 levels"), std::string::npos) << tooDeep.error;
}

// parseDescription starts its errors with the field, while readDescriptionFile puts the file name
// in front. The text is therefore searched for anywhere in the error, since the name may follow a
// folder path.
TEST_F(Description, TheFileNameLeadsTheMessage) {
    write("bad.json", R"({"identifier": 1})");
    const DescriptionResult r = readDescriptionFile(base_ / "bad.json");
    EXPECT_FALSE(r.description);
    EXPECT_NE(r.error.find("bad.json: field 'identifier': must be a text"), std::string::npos) << r.error;
    // A file that does not exist is reported through the same error member as a faulty field.
    EXPECT_NE(readDescriptionFile(base_ / "none.json").error.find("cannot read the description file"), std::string::npos);
}

} // namespace
} // namespace lumox::pack
