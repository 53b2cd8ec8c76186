#include "tools/lumox-pack/description/description_reader.h"

#include "shell/package/letter_case.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/relative_path.h"
#include "shell/package/settings_fields.h"
#include "tools/lumox-pack/description/default_settings.h"
#include "tools/lumox-pack/package/file_bytes.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace lumox::pack {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Thrown inside the reader only, caught at its entry: carries the one message.
struct FieldError {
    std::string message;
};

[[noreturn]] void fail(const std::string& field, const std::string& reason) {
    throw FieldError{"field '" + field + "': " + reason};
}

std::string ansiText(const Json& value, const std::string& field, std::size_t maxBytes = 0) {
    if (!value.is_string()) fail(field, "must be a text");
    const std::optional<std::string> ansi = utf8ToAnsi(value.get<std::string>());
    if (!ansi) fail(field, "holds a character the ANSI code page cannot show");
    if (ansi->find('\0') != std::string::npos) fail(field, "must not hold a NUL character");
    if (maxBytes && ansi->size() > maxBytes) fail(field, "is longer than " + std::to_string(maxBytes) + " characters");
    return *ansi;
}

// A whole number in [low, high]: a JSON number, or a text in decimal or with "0x" in hexadecimal.
std::int64_t number(const Json& value, const std::string& field, std::int64_t low, std::int64_t high) {
    const std::string range = "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    std::int64_t v = 0;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) fail(field, range);
        v = value.get<std::int64_t>();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const std::string digits = hex ? text.substr(2) : text;
        const bool negative = !hex && !digits.empty() && digits[0] == '-';
        if (digits.empty() || digits.size() > 17 ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789", negative ? 1 : 0) != std::string::npos ||
            (negative && digits.size() == 1)) {
            fail(field, range);
        }
        v = std::stoll(digits, nullptr, hex ? 16 : 10);
    } else {
        fail(field, range);
    }
    if (v < low || v > high) fail(field, range);
    return v;
}

const Json& object(const Json& value, const std::string& field) {
    if (!value.is_object()) fail(field, "must be an object");
    return value;
}

fs::path existingPath(const Json& value, const std::string& field, const fs::path& base, bool folder) {
    if (!value.is_string() || value.get<std::string>().empty()) fail(field, "must be a path");
    const std::optional<std::u16string> wide = utf8ToWide(value.get<std::string>());
    if (!wide) fail(field, "must be a path in UTF-8");
    fs::path path = base / fs::path(*wide);
    std::error_code ec;
    if (folder ? !fs::is_directory(path, ec) : !fs::is_regular_file(path, ec)) {
        fail(field, std::string(folder ? "no such folder: " : "no such file: ") + value.get<std::string>());
    }
    return path;
}

std::string pathText(const fs::path& path) { return systemPath(path); }

void readFont(const Json& value, const std::string& field, package::FontRecord& font) {
    for (const auto& entry : object(value, field).items()) {
        const std::string& key = entry.key();
        const Json& item = entry.value();  // a plain reference: lambdas may capture it
        const std::string name = field + "." + key;
        auto i32 = [&] { return std::int32_t(number(item, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())); };
        auto u8 = [&] { return std::uint8_t(number(item, name, 0, 255)); };
        if (key == "height") font.height = i32();
        else if (key == "width") font.width = i32();
        else if (key == "escapement") font.escapement = i32();
        else if (key == "orientation") font.orientation = i32();
        else if (key == "weight") font.weight = i32();
        else if (key == "italic") font.italic = u8();
        else if (key == "underline") font.underline = u8();
        else if (key == "strikeOut") font.strikeOut = u8();
        else if (key == "charSet") font.charSet = u8();
        else if (key == "outPrecision") font.outPrecision = u8();
        else if (key == "clipPrecision") font.clipPrecision = u8();
        else if (key == "quality") font.quality = u8();
        else if (key == "pitchAndFamily") font.pitchAndFamily = u8();
        else if (key == "faceName") font.faceName = ansiText(item, name, package::kFaceNameField - 1);
        else fail(name, "is not a font field");
    }
}

void readSettings(const Json& value, package::SettingsRecord& settings) {
    bool captionGiven = false;
    for (const auto& [key, item] : object(value, "settings").items()) {
        const std::string name = "settings." + key;
        const package::SettingsField* field = package::findSettingsField(key);
        if (!field) fail(name, "is not a settings field");
        switch (field->kind) {
        case package::SettingsField::Kind::Text:
            settings.*(field->text) = ansiText(item, name, field->fieldBytes ? field->fieldBytes - 1 : 0);
            captionGiven = captionGiven || key == "caption";
            break;
        case package::SettingsField::Kind::Number16:
            settings.*(field->number16) = std::uint16_t(number(item, name, 0, 0xFFFF));
            break;
        case package::SettingsField::Kind::Number32:
            settings.*(field->number32) = std::uint32_t(number(item, name, 0, 0xFFFFFFFF));
            break;
        case package::SettingsField::Kind::Font:
            readFont(item, name, settings.*(field->font));
            break;
        case package::SettingsField::Kind::Zero32:
            fail(name, "is not a settings field");
        }
    }
    if (!captionGiven) settings.caption = settings.applicationName.substr(0, package::kPathField - 1);
}

// A LUMOX resource name: printable ASCII, not starting with '#' (which would make it a number).
std::string moduleName(const std::string& key) {
    const std::string field = "modules." + key;
    if (key.empty() || key.size() > 255) fail(field, "a module name has 1 to 255 characters");
    for (char c : key) {
        if (c < 0x20 || c > 0x7E) fail(field, "a module name is printable ASCII");
    }
    if (key[0] == '#' || key.front() == ' ' || key.back() == ' ') fail(field, "a module name neither starts with '#' nor starts or ends with a space");
    return key;
}

void readModules(const Json& value, const fs::path& base, ApplicationDescription& out) {
    for (const auto& [key, item] : object(value, "modules").items()) {
        const std::string name = moduleName(key);
        for (const auto& existing : out.modules) {
            if (package::equalsIgnoringCase(existing.name, name)) fail("modules." + key, "names the same module as '" + existing.name + "'");
        }
        const fs::path path = existingPath(item, "modules." + key, base, false);
        const std::string extension = path.extension().string();
        if (!package::equalsIgnoringCase(extension, ".lxc") && !package::equalsIgnoringCase(extension, ".lxs")) {
            fail("modules." + key, "must be a .lxc module or a .lxs source file");
        }
        out.modules.push_back({name, pathText(path)});
    }
}

bool flag(const Json& value, const std::string& field) {
    if (!value.is_boolean()) fail(field, "must be true or false");
    return value.get<bool>();
}

// One menu item: its texts, its flags, and for a sub-menu its children (an item with children is
// a sub-menu; "subMenu": true makes one without).
ui::MenuTreeItem readMenuItem(const Json& value, const std::string& field, std::size_t depth) {
    if (!value.is_object()) fail(field, "a menu item is an object");
    ui::MenuTreeItem item;
    bool subMenu = false, childrenGiven = false;
    const std::pair<const char*, std::uint32_t> flags[] = {
        {"separator", ui::kMenuItemSeparator}, {"disabled", ui::kMenuItemDisabled}, {"checked", ui::kMenuItemChecked},
        {"grayed", ui::kMenuItemGrayed}, {"default", ui::kMenuItemDefault}};
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const Json& part = entry.value();
        const std::string name = field + "." + key;
        const auto named = std::find_if(std::begin(flags), std::end(flags), [&](const auto& f) { return key == f.first; });
        if (key == "caption") item.caption = ansiText(part, name);
        else if (key == "command") item.commandName = ansiText(part, name);
        else if (key == "icon") item.iconFile = ansiText(part, name);
        else if (key == "subMenu") subMenu = flag(part, name);
        else if (named != std::end(flags)) item.flags |= flag(part, name) ? named->second : 0;
        else if (key == "children") childrenGiven = true;
        else fail(name, "is not a menu item field");
    }
    if (childrenGiven) {
        if (value.contains("subMenu") && !subMenu) fail(field + ".children", "belongs to a sub-menu");
        subMenu = true;
        const Json& children = value["children"];
        if (!children.is_array()) fail(field + ".children", "must be a list of menu items");
        if (depth + 1 > ui::kMaxMenuTreeDepth) fail(field + ".children", "nests deeper than " + std::to_string(ui::kMaxMenuTreeDepth) + " levels");
        for (std::size_t i = 0; i < children.size(); ++i)
            item.children.push_back(readMenuItem(children[i], field + ".children[" + std::to_string(i) + "]", depth + 1));
    }
    if (subMenu) item.flags |= ui::kMenuItemSubMenu;
    return item;
}

void readMenus(const Json& value, ApplicationDescription& out) {
    for (const auto& [key, tree] : object(value, "menus").items()) {
        const std::string field = "menus." + key;
        if (key.empty() || key.size() > 255) fail(field, "a menu name has 1 to 255 characters");
        for (char c : key) {
            if (c < 0x20 || c > 0x7E) fail(field, "a menu name is printable ASCII");
        }
        if (key[0] == '#' || key.front() == ' ' || key.back() == ' ') fail(field, "a menu name neither starts with '#' nor starts or ends with a space");
        for (const auto& existing : out.menus) {
            if (package::equalsIgnoringCase(existing.name, key)) fail(field, "names the same menu as '" + existing.name + "'");
        }
        if (!tree.is_array()) fail(field, "must be a list of menu items");
        MenuSource menu{key, {}};
        for (std::size_t i = 0; i < tree.size(); ++i) menu.items.push_back(readMenuItem(tree[i], field + "[" + std::to_string(i) + "]", 1));
        out.menus.push_back(std::move(menu));
    }
}

void readMasks(const Json& value, const fs::path& base, ApplicationDescription& out) {
    for (const auto& [key, item] : object(value, "masks").items()) {
        const std::string field = "masks." + key;
        const std::string name = ansiText(Json(key), field);
        if (!package::isSafeEntryName(name + ".msk")) fail(field, "a mask name must make a safe file name");
        MaskSource mask{name, ""};
        if (!item.is_null()) mask.path = pathText(existingPath(item, field, base, false));
        out.masks.push_back(mask);
    }
}

void readFlashPlayer(const Json& value, ApplicationDescription& out) {
    package::FlashPlayerRecord record;
    bool pathGiven = false;
    for (const auto& [key, item] : object(value, "flashPlayer").items()) {
        const std::string field = "flashPlayer." + key;
        if (key == "kind") {
            const std::string kind = item.is_string() ? item.get<std::string>() : "";
            if (kind == "controlFile") record.kind = package::FlashPlayerKind::ControlFile;
            else if (kind == "cabinetInstaller") record.kind = package::FlashPlayerKind::CabinetInstaller;
            else if (kind == "quietInstaller") record.kind = package::FlashPlayerKind::QuietInstaller;
            else fail(field, "must be \"controlFile\", \"cabinetInstaller\" or \"quietInstaller\"");
        } else if (key == "path") {
            record.relativePath = ansiText(item, field, package::kPathField - 1);
            if (!package::splitRelativePath(record.relativePath) || record.relativePath.empty()) fail(field, "must be a relative path inside the additional files");
            pathGiven = true;
        } else {
            fail(field, "is not a Flash Player field");
        }
    }
    if (!pathGiven) fail("flashPlayer.path", "is required");
    out.flashPlayer = record;
}

ApplicationDescription read(const Json& root, const fs::path& base) {
    ApplicationDescription out;
    out.settings = defaultSettings();
    if (!root.is_object()) fail("(top)", "a description is a JSON object");
    if (!root.contains("identifier")) fail("identifier", "is required");
    // Settings first, so the caption default does not depend on the order of the fields.
    if (root.contains("settings")) readSettings(root["settings"], out.settings);
    else out.settings.caption = out.settings.applicationName;
    for (const auto& [key, item] : root.items()) {
        if (key == "identifier") {
            out.identifier = ansiText(item, key);
            if (out.identifier.empty() || out.identifier.front() == '/') fail(key, "must name a registry key (\"key\" or \"key/profile\")");
        } else if (key == "settings") {
        } else if (key == "player") {
            out.player = pathText(existingPath(item, key, base, false));
        } else if (key == "mainMovie") {
            out.mainMovie = ansiText(item, key, package::kMainMovieField - 1);
            if (!package::splitRelativePath(out.mainMovie)) fail(key, "must be a relative path inside the additional files");
        } else if (key == "packageKey") {
            out.packageKey = ansiText(item, key, package::kPackageKeyMax - 1);
        } else if (key == "files") {
            out.filesFolder = pathText(existingPath(item, key, base, true));
        } else if (key == "modules") {
            readModules(item, base, out);
        } else if (key == "menus") {
            readMenus(item, out);
        } else if (key == "aboutBitmap") {
            out.aboutBitmap = pathText(existingPath(item, key, base, false));
        } else if (key == "masks") {
            readMasks(item, base, out);
        } else if (key == "flashPlayer") {
            readFlashPlayer(item, out);
        } else if (key == "compression") {
            out.compression = int(number(item, key, 0, 9));
        } else {
            fail(key, "is not a description field");
        }
    }
    return out;
}

// Watches the parser for a field written twice in one object (the parser itself keeps the last
// value): the first such field by its dotted name, such as "settings.caption".
class RepeatedFieldFinder {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start: levels_.push_back({}); break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!levels_.empty()) levels_.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!levels_.empty()) {
                Level& level = levels_.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second && repeated_.empty()) repeated_ = dottedName();
            }
            break;
        case Json::parse_event_t::value: break;
        }
        return true;
    }

    const std::string& repeated() const { return repeated_; }

private:
    struct Level {
        std::set<std::string> keys;
        std::string key;  // the field being read (empty in an array)
    };

    std::string dottedName() const {
        std::string name;
        for (const Level& level : levels_) {
            if (level.key.empty()) continue;
            name += (name.empty() ? "" : ".") + level.key;
        }
        return name;
    }

    std::vector<Level> levels_;
    std::string repeated_;
};

} // namespace

DescriptionResult parseDescription(std::string_view json, const fs::path& baseFolder) {
    Json root;
    RepeatedFieldFinder finder;
    try {
        root = Json::parse(json.begin(), json.end(), std::ref(finder));
    } catch (const Json::parse_error& e) {
        return {std::nullopt, std::string("not valid JSON: ") + e.what()};
    }
    if (!finder.repeated().empty()) return {std::nullopt, "field '" + finder.repeated() + "': is written twice"};
    try {
        return {read(root, baseFolder), ""};
    } catch (const FieldError& e) {
        return {std::nullopt, e.message};
    }
}

DescriptionResult readDescriptionFile(const fs::path& path) {
    std::string error;
    const std::optional<crypto::Bytes> bytes = readFileBytes(pathText(path), error);
    if (!bytes) return {std::nullopt, "cannot read the description file: " + error};
    const std::string text(bytes->begin(), bytes->end());
    DescriptionResult result = parseDescription(text, path.parent_path().empty() ? fs::path(".") : path.parent_path());
    if (!result.description) result.error = pathText(path) + ": " + result.error;
    return result;
}

} // namespace lumox::pack
