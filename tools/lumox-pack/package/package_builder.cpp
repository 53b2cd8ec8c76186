#include "tools/lumox-pack/package/package_builder.h"

#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/ui/menu_tree.h"
#include "shell/package/application_identifier.h"
#include "shell/package/binary_file.h"
#include "shell/package/file_store_writer.h"
#include "shell/package/fingerprint.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/sm_blob.h"
#include "shell/package/window_mask_list.h"
#include "tools/lumox-pack/package/file_bytes.h"
#include "tools/lumox-pack/package/module_source.h"
#include "tools/lumox-pack/package/package_resources.h"
#include "tools/lumox-pack/package/removed_on_interrupt.h"
#include "tools/lumox-pack/pe/image_rewriter.h"
#include "tools/lumox-pack/pe/resource_reader.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include "engine/platform/code_page.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace lumox::pack {
namespace {

namespace fs = std::filesystem;
using crypto::Bytes;

struct Failure {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

void put(ResourceTree& tree, std::string_view name, Bytes data) {
    tree.put({ResourceKey::text(kPackageType), ResourceKey::text(name), 0, 0, std::move(data)});
}

Bytes inputFile(const std::string& path, const std::string& field) {
    std::string error;
    std::optional<Bytes> bytes = readFileBytes(path, error);
    if (!bytes) fail("field '" + field + "': " + error);
    return *bytes;
}

// A path of the tree as the user can read it: bytes that are not UTF-8 are shown as \xNN.
std::string shownPath(const fs::path& path) {
#ifdef _WIN32
    return systemPath(path);
#else
    const std::string& bytes = path.native();
    if (utf8ToWide(bytes)) return bytes;
    std::string shown;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            shown += c;
        } else {
            const char* const digits = "0123456789ABCDEF";
            shown += std::string("\\x") + digits[u >> 4] + digits[u & 15];
        }
    }
    return shown;
#endif
}

// The path below the folder in UTF-16; none when its name is not valid UTF-8.
std::optional<std::u16string> relativeName(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
#ifdef _WIN32
    return relative.generic_u16string();
#else
    return utf8ToWide(relative.generic_string());
#endif
}

// Every file and folder under the folder, in a stable order, with ANSI names. The tree holds
// regular files and folders only: a symbolic link (wherever it points), a FIFO, a socket or a
// device is an error naming its path.
void addFolderTree(package::FileStoreWriter& store, const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) fail("field 'files': cannot read the folder: " + ec.message());
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const std::string shown = shownPath(entry.path());
        const fs::file_status status = entry.symlink_status(ec);
        if (ec) fail("field 'files': " + shown + " cannot be read");
        if (fs::is_symlink(status)) fail("field 'files': " + shown + " is a symbolic link (the tree holds regular files and folders only)");
        const bool folderEntry = fs::is_directory(status);
        if (!folderEntry && !fs::is_regular_file(status)) fail("field 'files': " + shown + " is not a regular file or a folder");
        const std::optional<std::u16string> relative = relativeName(entry.path(), folder);
        if (!relative) fail("field 'files': " + shown + ": the name is not valid UTF-8");
        const std::string ansi = WideToAnsi(*relative);
        if (AnsiToWide(ansi) != *relative) fail("field 'files': a name the ANSI code page cannot show: " + wideToUtf8(*relative));
        const bool added = folderEntry ? store.addFolder(ansi) : store.addFile(ansi, systemPath(entry.path()));
        if (!added) fail("field 'files': " + store.error());
    }
}

ResourceTree packageResources(const ApplicationDescription& d, ResourceTree tree, std::vector<std::string>& warnings) {
    for (const char* type : {kPackageType, kModuleType, kMenuType, kSupportType}) tree.removeType(ResourceKey::text(type));

    put(tree, "ID", package::makeIdentifier(d.identifier, {}, crypto::builtinDataKey()));
    const Bytes settings = package::serializeSettings(d.settings);
    const package::Fingerprint print = package::fingerprintOf(settings);
    put(tree, "CS", Bytes(print.begin(), print.end()));
    put(tree, "ST", package::makeBlob(settings));

    package::MovieListRecord movies;
    movies.mainMovie = d.mainMovie;
    movies.packageKey = d.packageKey;
    const std::optional<Bytes> movieList = package::serializeMovieList(movies, crypto::builtinListKey());
    if (!movieList) fail("field 'packageKey': is too long for the movie list");
    put(tree, "ML", package::makeBlob(*movieList));

    if (!d.aboutBitmap.empty()) {
        const Bytes bitmap = inputFile(d.aboutBitmap, "aboutBitmap");
        if (bitmap.size() < 14 || bitmap[0] != 'B' || bitmap[1] != 'M') fail("field 'aboutBitmap': is not a BMP file");
        put(tree, "BK", package::makeBlob(bitmap));
    }

    if (d.flashPlayer) {
        const std::optional<Bytes> record = package::serializeFlashPlayerRecord(*d.flashPlayer);
        if (!record) fail("field 'flashPlayer.path': does not fit the record");
        put(tree, "FP", package::makeBlob(*record));
    } else {
        put(tree, "FP", package::makeBlob(Bytes{0}));
    }

    package::WindowMaskList masks;
    for (const MaskSource& mask : d.masks) {
        masks.push_back({mask.name, mask.path.empty() ? Bytes() : inputFile(mask.path, "masks." + mask.name)});
        if (!mask.path.empty() && masks.back().data.empty()) warnings.push_back("mask '" + mask.name + "' is an empty file: it carries no mask data");
    }
    put(tree, "RG", package::makeBlob(package::serializeWindowMasks(masks)));

    for (const ModuleSource& module : d.modules) {
        std::string error;
        const std::optional<Bytes> bytes = loadModule(module.path, error);
        if (!bytes) fail("field 'modules." + module.name + "': " + error);
        tree.put({ResourceKey::text(kModuleType), ResourceKey::text(module.name), 0, 0, package::makeBlob(*bytes)});
    }

    for (const MenuSource& menu : d.menus) {
        ui::MenuTree record;
        record.items = menu.items;
        tree.put({ResourceKey::text(kMenuType), ResourceKey::text(menu.name), 0, 0, package::makeBlob(ui::WriteMenuTree(record))});
    }
    return tree;
}

// A name beside the output that no other run uses at the same time.
std::string partialName(const std::string& output) {
    static int counter = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates two names made within one clock tick. With the output path as prefix
    // the file lies in the same folder, so the later rename stays on one volume: game.exe gives a
    // name like game.exe.partial-5000-1.
    return output + ".partial-" + std::to_string(stamp) + "-" + std::to_string(++counter);
}

} // namespace

BuildReport buildPackage(const ApplicationDescription& description, const std::string& playerPath,
                         const std::string& outputPath) {
    BuildReport report;
    std::string partial;
    std::optional<RemovedOnInterrupt> interrupted;
    try {
        std::string error;
        std::optional<Bytes> player = readFileBytes(playerPath, error);
        if (!player) fail("the player executable: " + error);
        std::optional<PeImage> image = PeImage::parse(std::move(*player), error);
        if (!image) fail("the player executable " + playerPath + ": " + error);
        std::optional<ResourceTree> resources = readResources(*image, error);
        if (!resources) fail("the player executable " + playerPath + ": " + error);
        if (!description.mainMovie.empty() && description.filesFolder.empty()) {
            report.warnings.push_back("mainMovie names a file but there are no additional files");
        }

        const ResourceTree tree = packageResources(description, std::move(*resources), report.warnings);
        const std::optional<Bytes> rewritten = rewriteResources(*image, tree, error);
        if (!rewritten) fail("the player executable " + playerPath + ": " + error);

        partial = partialName(outputPath);
        // Armed before the file exists, so that no moment is left when an interrupt would leave it.
        interrupted.emplace(partial);
        package::BinaryFile out = package::BinaryFile::createNew(partial);
        if (!out) {
            interrupted.reset();
            const std::string taken = partial;
            partial.clear();  // someone else's name: not ours to remove
            fail("cannot create " + taken);
        }
        if (!out.write(rewritten->data(), rewritten->size()) || !out.close()) fail("cannot write " + partial);
        if (!description.filesFolder.empty()) {
            package::FileStoreWriter store;
            addFolderTree(store, fromSystemPath(description.filesFolder));
            if (!store.appendTo(partial, description.compression)) fail("field 'files': " + store.error());
        }
        std::error_code ec;
        fs::rename(fromSystemPath(partial), fromSystemPath(outputPath), ec);
        if (ec) fail("cannot replace " + outputPath + ": " + ec.message());
        partial.clear();
        report.ok = true;
    } catch (const Failure& failure) {
        report.error = failure.message;
    } catch (const std::bad_alloc&) {
        report.error = "out of memory";
    }
    if (!partial.empty()) {
        std::error_code ec;
        fs::remove(fromSystemPath(partial), ec);
    }
    return report;
}

} // namespace lumox::pack
