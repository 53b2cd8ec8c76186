#include "tools/lumox-pack/package/package_listing.h"

#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/md5.h"
#include "hostlib/ui/menu_tree.h"
#include "shell/package/application_identifier.h"
#include "shell/package/blob_resource.h"
#include "shell/package/byte_reader.h"
#include "shell/package/file_store_reader.h"
#include "shell/package/fingerprint.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/settings_fields.h"
#include "shell/package/sm_blob.h"
#include "shell/package/window_mask_list.h"
#include "tools/lumox-pack/package/file_bytes.h"
#include "tools/lumox-pack/package/package_resources.h"
#include "tools/lumox-pack/pe/resource_reader.h"
#include "tools/lumox-pack/pe/tree_resources.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include "engine/platform/code_page.h"

namespace lumox::pack {
namespace {

using Json = nlohmann::ordered_json;
using crypto::Bytes;

// The store reader needs a host only to extract; listing touches no file system beyond reading.
class ListingHost : public package::HostSystem {
public:
    // The overrides answer none, empty or false and touch no disk; listPackage calls only list()
    // on the reader that holds this host.
    std::optional<std::string> environment(std::string_view) override { return std::nullopt; }
    std::string windowsDirectory() override { return {}; }
    std::string newGuid() override { return {}; }
    std::string executablePath() override { return {}; }
    bool fileExists(const std::string&) override { return false; }
    bool directoryExists(const std::string&) override { return false; }
    bool createDirectory(const std::string&) override { return false; }
    bool removeFile(const std::string&) override { return false; }
    bool removeTree(const std::string&) override { return false; }
};

Json text(const std::string& ansi) { return ansiToUtf8(ansi); }

Json fontJson(const package::FontRecord& f) {
    return Json{{"height", f.height}, {"width", f.width}, {"escapement", f.escapement},
                {"orientation", f.orientation}, {"weight", f.weight}, {"italic", f.italic},
                {"underline", f.underline}, {"strikeOut", f.strikeOut}, {"charSet", f.charSet},
                {"outPrecision", f.outPrecision}, {"clipPrecision", f.clipPrecision},
                {"quality", f.quality}, {"pitchAndFamily", f.pitchAndFamily}, {"faceName", text(f.faceName)}};
}

Json settingsJson(const package::SettingsRecord& s) {
    Json out = Json::object();
    for (const auto& field : package::settingsFields()) {
        // Each field carries a pointer to the record member it describes, and kind tells which
        // pointer to use. A field added to settingsFields() with one of these kinds is therefore
        // listed without a change here. Zero32 fields get no key.
        switch (field.kind) {
        case package::SettingsField::Kind::Text: out[field.name] = text(s.*(field.text)); break;
        case package::SettingsField::Kind::Number16: out[field.name] = s.*(field.number16); break;
        case package::SettingsField::Kind::Number32: out[field.name] = s.*(field.number32); break;
        case package::SettingsField::Kind::Font: out[field.name] = fontJson(s.*(field.font)); break;
        case package::SettingsField::Kind::Zero32: break;
        }
    }
    return out;
}

// The identifier's text as stored, whether or not its authentication code holds.
std::string identifierText(const Bytes& resource) {
    std::u16string wide;
    // Two bytes make one UTF-16 unit, low byte first: 0x34 0x12 gives 0x1234. The bound on i + 1
    // leaves out an odd last byte, and the text ends at the first zero unit or at the end of the
    // data.
    for (std::size_t i = 0; i + 1 < resource.size(); i += 2) {
        const char16_t unit = char16_t(resource[i] | resource[i + 1] << 8);
        if (unit == 0) break;
        wide += unit;
    }
    return wideToUtf8(wide);
}

// The fingerprint as text: 32 hexadecimal digits, or empty when it is not 16 bytes long.
std::string fingerprintText(const std::optional<Bytes>& stored) {
    crypto::Md5Digest digest{};
    // The size is tested before the copy because digest has a fixed size and a longer resource
    // would overrun it.
    if (!stored || stored->size() != digest.size()) return "";
    std::copy(stored->begin(), stored->end(), digest.begin());
    return crypto::toHex(digest);
}

// Content is shown by size and MD5 instead of in full, which is enough to compare a part with its
// source file.
Json contentJson(const Bytes& data) { return Json{{"size", data.size()}, {"md5", crypto::toHex(crypto::Md5::digest(data))}}; }

const char* flashKindName(package::FlashPlayerKind kind) {
    switch (kind) {
    case package::FlashPlayerKind::ControlFile: return "controlFile";
    case package::FlashPlayerKind::CabinetInstaller: return "cabinetInstaller";
    case package::FlashPlayerKind::QuietInstaller: return "quietInstaller";
    }
    // Reached for a kind value outside the enumerators above.
    return "unknown";
}

// A menu tree in the shape the description gives it: texts that are not empty, flags that are
// set, and the children of every sub-menu.
Json menuItemsJson(const std::vector<ui::MenuTreeItem>& items) {
    Json list = Json::array();
    for (const ui::MenuTreeItem& item : items) {
        Json entry = Json::object();
        if (!item.caption.empty()) entry["caption"] = text(item.caption);
        if (!item.commandName.empty()) entry["command"] = text(item.commandName);
        if (!item.iconFile.empty()) entry["icon"] = text(item.iconFile);
        for (const auto& [name, bit] : {std::pair{"separator", ui::kMenuItemSeparator}, std::pair{"disabled", ui::kMenuItemDisabled},
                                        std::pair{"checked", ui::kMenuItemChecked}, std::pair{"grayed", ui::kMenuItemGrayed},
                                        std::pair{"default", ui::kMenuItemDefault}}) {
            if (item.flags & bit) entry[name] = true;
        }
        if (item.isSubMenu()) entry["children"] = menuItemsJson(item.children);
        list.push_back(entry);
    }
    return list;
}

} // namespace

std::optional<Json> listPackage(const std::string& executable, const ListOptions& options, std::string& error) {
    std::optional<Bytes> bytes = readFileBytes(executable, error);
    if (!bytes) return std::nullopt;
    std::optional<PeImage> image = PeImage::parse(std::move(*bytes), error);
    std::optional<ResourceTree> tree;
    if (image) tree = readResources(*image, error);
    if (!tree) {
        error = executable + ": " + error;
        return std::nullopt;
    }
    TreeResources resources(*tree);
    Json out = Json::object();
    Json problems = Json::array();
    const package::BlobReporter report = [&](const std::string& message) { problems.push_back(message); };

    if (const std::optional<Bytes> id = resources.find(kPackageType, "ID")) {
        out["identifier"] = identifierText(*id);
        out["identifierAuthentic"] = package::readIdentifier(*id, crypto::builtinDataKey()).has_value();
    }
    if (const std::optional<Bytes> settings = package::loadBlobResource(resources, kPackageType, "ST", report)) {
        if (const std::optional<package::SettingsRecord> record = package::parseSettings(*settings)) {
            out["settings"] = settingsJson(*record);
            const package::Fingerprint expected = package::fingerprintOf(*settings);
            const std::optional<Bytes> stored = resources.find(kPackageType, "CS");
            out["fingerprint"] = fingerprintText(stored);
            out["fingerprintMatchesSettings"] = stored && package::savedOptionsAreCurrent(stored, expected);
        } else {
            problems.push_back("ST: the settings record is cut short");
        }
    }
    if (const std::optional<Bytes> list = package::loadBlobResource(resources, kPackageType, "ML", report)) {
        if (const auto movies = package::parseMovieList(*list, crypto::builtinListKey())) {
            out["mainMovie"] = text(movies->mainMovie);
            if (!movies->packageKey.empty()) out["packageKey"] = options.showPackageKey ? text(movies->packageKey) : Json("(set)");
        } else {
            problems.push_back("ML: the movie list record is cut short");
        }
    }
    if (const std::optional<package::FlashPlayerRecord> flash = package::readFlashPlayerRecord(resources)) {
        out["flashPlayer"] = Json{{"kind", flashKindName(flash->kind)}, {"path", text(flash->relativePath)}};
    }
    if (const std::optional<Bytes> bitmap = package::loadBlobResource(resources, kPackageType, "BK", nullptr)) {
        out["aboutBitmap"] = contentJson(*bitmap);
    }
    if (const std::optional<Bytes> rg = package::loadBlobResource(resources, kPackageType, "RG", report)) {
        if (const auto masks = package::parseWindowMasks(*rg)) {
            Json list = Json::object();
            for (const auto& mask : *masks) list[ansiToUtf8(mask.name)] = mask.data.empty() ? Json() : contentJson(mask.data);
            out["masks"] = list;
        } else {
            problems.push_back("RG: the window mask list is cut short");
        }
    }
    Json modules = Json::object();
    Json menus = Json::object();
    Json inventory = Json::array();
    for (const ResourceItem* item : tree->sorted()) {
        Json entry{{"type", item->type.display()}, {"name", item->name.display()}, {"language", item->language},
                   {"size", item->data.size()}};
        if (item->type.matches(ResourceKey::text(kModuleType))) {
            const package::InflatedBlob module = package::inflateBlob(item->data);
            if (module.data) modules[item->name.display()] = contentJson(*module.data);
            else problems.push_back("LUMOX " + item->name.display() + ": " + module.error);
        }
        if (item->type.matches(ResourceKey::text(kMenuType))) {
            const package::InflatedBlob blob = package::inflateBlob(item->data);
            const ui::MenuTreeReading menu = blob.data ? ui::ReadMenuTree(*blob.data) : ui::MenuTreeReading{};
            if (menu.tree) menus[item->name.display()] = menuItemsJson(menu.tree->items);
            else problems.push_back("MENUS " + item->name.display() + ": " + (blob.data ? menu.error : blob.error));
        }
        inventory.push_back(entry);
    }
    out["modules"] = modules;
    if (!menus.empty()) out["menus"] = menus;
    out["resources"] = inventory;

    ListingHost host;
    package::FileStoreReader store(host, executable, "");
    store.setReporter([&](const std::string& path, const std::string& reason) {
        problems.push_back("files: " + (path.empty() ? std::string("(root)") : ansiToUtf8(path)) + ": " + reason);
    });
    if (const auto files = store.list(true)) {
        Json tree = Json::array();
        for (const auto& entry : *files) {
            tree.push_back(entry.folder ? Json{{"path", ansiToUtf8(entry.path) + "/"}}
                                        : Json{{"path", ansiToUtf8(entry.path)}, {"storedSize", entry.storedSize}});
        }
        out["files"] = tree;
    }
    if (!problems.empty()) out["problems"] = problems;
    return out;
}

} // namespace lumox::pack
