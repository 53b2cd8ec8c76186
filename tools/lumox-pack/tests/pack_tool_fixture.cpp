// The executables the lumox-pack process test works on, written with the tool's and the store's
// own code (never copies of built files):
//   pack_tool_fixture DIR          player.exe: a small player image with the resources a player
//                                  carries; refused.exe: that player with a hand-made store whose
//                                  sound entries sit beside refused and damaged ones;
//                                  absurd-size.exe and absurd-name.exe: a sound file, then an
//                                  entry whose size or name-length field is absurd
//   pack_tool_fixture --seeds DIR  the store fuzzer's seeds of refused names and absurd sizes
//                                  (kept in shell/package/fuzz-corpus-store)
#include "shell/package/file_store_format.h"
#include "shell/package/store_pieces.h"
#include "tools/lumox-pack/tests/synthetic_pe.h"

#include <cstdio>
#include <string>

namespace {

using namespace lumox::package;
using namespace lumox::package::pieces;

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

Bytes folder(const std::string& name, std::initializer_list<Bytes> children) { return entry(kEntryFolder, name, concat(children)); }
Bytes file(const std::string& name, const std::string& data, std::uint32_t crcDelta = 0) {
    return entry(kEntryFile, name, fileContent(data, crcDelta));
}
Bytes root(std::initializer_list<Bytes> children) { return folder(kStoreRootName, children); }

// Sound: good.txt and movies/intro.swf. Everything else is refused or damaged.
Bytes refusedStore() {
    const Bytes stream = fileContent("cut short before its end");
    return store(root({
        file("good.txt", "good"),
        folder("movies", {file("intro.swf", "intro"), file("bad-crc.swf", "movie", 1)}),
        file("..\\evil.txt", "climbs out"),
        folder("..", {file("x.txt", "climbs out")}),
        file("/etc/evil.txt", "absolute"),
        file("C:\\evil.txt", "drive"),
        file("\\\\server\\share\\evil.txt", "UNC"),
        file("NUL", "device"),
        file("com1.txt", "device"),
        file("good.txt:stream", "stream"),
        file("damaged.bin", "data", 1),
        entry(kEntryFile, "cut.bin", Bytes(stream.begin(), stream.begin() + 6)),
    }));
}

// A name-length field of 0x7FFFFFFF units, where a file entry starts.
Bytes absurdNameHeader() { return Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}; }

Bytes deepTree(int depth) {
    Bytes inner = file("a.txt", "deep");
    for (int i = 0; i < depth; ++i) inner = entry(kEntryFolder, "Dir", inner);
    return store(entry(kEntryFolder, kStoreRootName, inner));
}

int writeSeeds(const std::string& dir) {
    const Bytes mz{'M', 'Z'};
    const Bytes good = file("a.txt", "hello");
    const struct {
        const char* name;
        Bytes store;
    } seeds[] = {
        {"refused-names", refusedStore()},
        {"crc-mismatch", store(root({file("a.txt", "hello", 1), folder("Dir", {file("b.bin", "b", 1)})}))},
        {"entry-size-4gb", store(root({good, entry(kEntryFile, "b.bin", fileContent("b"), 0xFFFFFFF0)}))},
        {"folder-size-4gb", store(root({entry(kEntryFolder, "Dir", file("b.bin", "b"), 0xFFFFFFF0)}))},
        {"root-size-4gb", store(entry(kEntryFolder, kStoreRootName, good, 0xFFFFFFF0))},
        {"store-length-4gb", store(root({good}), 0xFFFFFFFF)},
        {"name-length-absurd", store(root({good, absurdNameHeader()}))},
        {"name-length-over-limit", store(root({entry(kEntryFile, std::string(kMaxEntryNameUnits + 1, 'n'), fileContent("n"))}))},
        {"tree-too-deep", deepTree(kMaxFolderDepth + 2)},
    };
    for (const auto& seed : seeds) {
        if (!writeFile(dir + "/" + seed.name, concat({mz, seed.store}))) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--seeds") return writeSeeds(argv[2]);
    if (argc != 2) {
        std::fputs("usage: pack_tool_fixture DIR | --seeds DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    lumox::pack::testing::SyntheticPe playerImage;
    playerImage.resources = lumox::pack::testing::playerLikeResources();
    const Bytes player = lumox::pack::testing::makeSyntheticPe(playerImage);
    const Bytes good = file("good.txt", "good");
    const bool ok = writeFile(dir + "/player.exe", player) && writeFile(dir + "/refused.exe", concat({player, refusedStore()})) &&
                    writeFile(dir + "/absurd-size.exe", concat({player, store(root({good, entry(kEntryFile, "huge.bin", fileContent("x"), 0xFFFFFFF0)}))})) &&
                    writeFile(dir + "/absurd-name.exe", concat({player, store(root({good, absurdNameHeader()}))}));
    return ok ? 0 : 1;
}
