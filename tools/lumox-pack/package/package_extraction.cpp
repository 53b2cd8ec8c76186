#include "tools/lumox-pack/package/package_extraction.h"

#include "engine/platform/code_page.h"
#include "shell/package/binary_file.h"
#include "shell/package/file_store_reader.h"
#include "tools/lumox-pack/package/path_kind.h"
#include "tools/lumox-pack/package/tool_host.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumox::pack {
namespace {

namespace fs = std::filesystem;

// A store path (ANSI) as the system shows paths.
std::string shownStorePath(const std::string& ansi) { return systemPath(fs::path(AnsiToWide(ansi))); }

// A new file at `target` with the content of `source`: created so that an existing file, or a
// link, at `target` is never followed or replaced.
const char* copyInto(const fs::path& source, const std::string& target) {
    package::BinaryFile out = package::BinaryFile::createNew(target);
    if (!out) return pathKindOf(target) == PathKind::Link ? "a symbolic link is in the way" : "already exists or cannot be created";
    package::BinaryFile in(systemPath(source), "rb");
    char buffer[64 * 1024];
    bool ok = bool(in);
    for (std::size_t got; ok && (got = in.readSome(buffer, sizeof buffer)) > 0;) ok = out.write(buffer, got);
    if (out.close() && ok) return nullptr;
    std::error_code ec;
    fs::remove(fromSystemPath(target), ec);  // our own new file, half written
    return "cannot be written";
}

// Moves what the reader wrote into the destination, name by name, each name checked first: a
// link is refused wherever it points, and so is a file where a folder or a file would go.
void mergeInto(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) {
        problems.push_back(systemPath(from) + ": cannot be read");
        return;
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = to / entry.path().filename();
        const std::string shown = systemPath(target);
        const PathKind there = pathKindOf(shown);
        const char* refused = nullptr;
        if (there == PathKind::Link) {
            refused = "a symbolic link is in the way";
        } else if (entry.is_directory(ec)) {
            if (there == PathKind::Missing) fs::create_directory(target, ec);
            if (pathKindOf(shown) == PathKind::Folder) mergeInto(entry.path(), target, problems);
            else refused = there == PathKind::File ? "a file is in the way of the folder" : "the folder cannot be created";
        } else {
            refused = there != PathKind::Missing ? "already exists" : copyInto(entry.path(), shown);
        }
        if (refused) problems.push_back(shown + ": refused: " + refused);
    }
}

} // namespace

std::vector<std::string> extractPackage(const std::string& executable, const std::string& destination,
                                        const std::string& relativePath) {
    package::HostSystem& host = toolHost();
    std::vector<std::string> problems;
    const package::FileStoreReader::Reporter report = [&](const std::string& storePath, const std::string& reason) {
        problems.push_back(executable + ": " + (storePath.empty() ? std::string("(root)") : shownStorePath(storePath)) + ": " + reason);
    };
    std::string problem;
    if (!package::BinaryFile::openRegularFile(executable, false, &problem)) return {executable + " " + problem};
    package::FileStoreReader probe(host, executable, "");
    probe.setReporter(report);
    if (!probe.list()) {
        if (problems.empty()) problems.push_back(executable + " carries no additional files");
        return problems;
    }
    problems.clear();  // the extraction reports the entries it meets itself
    const fs::path target = fromSystemPath(destination);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) return {"cannot create the folder " + destination};

    // The reader extracts into "_extra" of a folder of its own, whose content then moves into place.
    const fs::path staging = target / fs::path(".lumox-extract-" + host.newGuid().substr(1, 36));
    if (!fs::create_directory(staging, ec)) return {"cannot create a working folder in " + destination};
    package::FileStoreReader reader(host, executable, systemPath(staging) + package::kPathSeparator);
    reader.setReporter(report);
    const std::string found = reader.additionalFile(relativePath);
    if (found.empty() && problems.empty()) {
        problems.push_back(executable + ": not found or refused: " + (relativePath.empty() ? std::string("(the whole store)") : relativePath));
    }
    // What was sound is written even when something else was refused.
    if (fs::is_directory(staging / "_extra", ec)) mergeInto(staging / "_extra", target, problems);
    fs::remove_all(staging, ec);
    return problems;
}

} // namespace lumox::pack
