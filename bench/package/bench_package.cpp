// The packaging time of a 200 MB application and the extraction throughput of its one 200 MB
// additional file, next to Python's zlib (the zlib library itself) inflating the same stream from
// the same file and writing the same bytes, in the same run. The data is generated text of
// words, about 3:1 under zlib, so both compression and inflation have real work.
#include "shell/package/file_store_reader.h"
#include "shell/package/native_host_system.h"
#include "tools/lumox-pack/description/default_settings.h"
#include "tools/lumox-pack/package/package_builder.h"
#include "tools/lumox-pack/tests/synthetic_pe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lumox;

namespace {

// 209,715,200 bytes. The printed rates divide 200 by the seconds, so their MB is 1 << 20 bytes.
constexpr std::size_t kSize = 200u << 20;
constexpr const char* kFileName = "movie.bin";

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The fixed seed makes the text the same in every run, so times of different runs compare the same
// work.
void writeData(const fs::path& path) {
    static const char* const words[] = {"movie ", "frame ", "sprite ", "button ", "sound ", "shape ", "text ",
                                        "bitmap ", "action ", "script ", "\n", "0123 ", "layer ", "tween "};
    std::mt19937 random(42);
    std::string chunk;
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    while (written < kSize) {
        chunk.clear();
        while (chunk.size() < (1u << 20)) {
            chunk += words[random() % std::size(words)];
            if (random() % 16 == 0) chunk += char('A' + random() % 26);
        }
        // The inner loop can overshoot 1 MB by part of a word, and the last chunk must stop at the
        // bytes still due. The cut makes the file exactly kSize long, which the size checks in
        // main rely on.
        chunk.resize(std::min(chunk.size(), kSize - written));
        out.write(chunk.data(), std::streamsize(chunk.size()));
        written += chunk.size();
    }
}

// The file's zlib stream in the store: "KAF\0", the root folder's header ("Application"), the
// file entry's header, then the stream; it ends 4 bytes (the CRC-32) before the store's length
// word and marker.
std::uintmax_t streamOffset(const fs::path& exe, std::uintmax_t& streamLength) {
    std::ifstream in(exe, std::ios::binary);
    const std::uintmax_t size = fs::file_size(exe);
    // The last 8 bytes are the length word and the marker; the length counts the store bytes
    // before them, so the store starts at size - 8 - length.
    in.seekg(std::streamoff(size - 8));
    std::uint32_t length = 0;
    in.read(reinterpret_cast<char*>(&length), 4);
    const std::uintmax_t store = size - 8 - length;
    // The names are counted as two-byte characters with a terminator: "Application" takes 2 * 12 =
    // 24 bytes, so root is 40. "movie.bin" takes 2 * 10 = 20, so entry is 32, and the stream
    // starts 72 bytes into the store. A change of kFileName is followed, but a second file or a
    // subfolder would break the sum.
    const std::uintmax_t root = 4 + 4 + 4 + 2 * 12 + 4;
    const std::uintmax_t entry = 4 + 4 + 2 * (std::strlen(kFileName) + 1) + 4;
    streamLength = length - root - entry - 4 - 4;
    return store + root + entry;
}

// Runs a Python snippet that prints its own seconds; -1 when it did not run.
double pythonTime(const std::string& command) {
    // The snippet's first output must be the number. The exit status is not looked at; for the
    // inflating run main compares the size of the output file instead.
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = -1;
    if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    if (pipe) pclose(pipe);
    return seconds;
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "lumox-bench-package";
    // Removes what an earlier run left, including one that stopped at an error return, so the
    // files folder holds just the one file that streamOffset expects.
    fs::remove_all(dir);
    fs::create_directories(dir / "files");
    writeData(dir / "files" / kFileName);
    pack::testing::SyntheticPe spec;
    spec.resources = pack::testing::playerLikeResources();
    const auto player = pack::testing::makeSyntheticPe(spec);
    // The temporary stream is closed at the end of this statement, so the player is completely on
    // disk before buildPackage gets its path.
    std::ofstream(dir / "player.exe", std::ios::binary).write(reinterpret_cast<const char*>(player.data()), std::streamsize(player.size()));

    pack::ApplicationDescription description;
    description.identifier = "LumoxBench/Package";
    description.settings = pack::defaultSettings();
    description.filesFolder = (dir / "files").string();
    // The clock covers the whole build, not the compression alone.
    auto start = Clock::now();
    const pack::BuildReport report = pack::buildPackage(description, (dir / "player.exe").string(), (dir / "app.exe").string());
    const double packSeconds = since(start);
    if (!report.ok) {
        std::fprintf(stderr, "bench-package: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("packaging a 200 MB application (zlib's default level): %.2f s, %.1f MB/s; package %.1f MB\n", packSeconds,
                200 / packSeconds, double(fs::file_size(dir / "app.exe")) / (1 << 20));

    package::NativeHostSystem host;
    fs::create_directories(dir / "temp");
    start = Clock::now();
    // The reader is built inside the timed span, so whatever it does to open the package counts as
    // extraction time. An empty path or a wrong size is treated as failure.
    const std::string extracted = package::FileStoreReader(host, (dir / "app.exe").string(), (dir / "temp").string() + "/").additionalFile(kFileName);
    const double extractSeconds = since(start);
    if (extracted.empty() || fs::file_size(extracted) != kSize) {
        std::fprintf(stderr, "bench-package: extraction failed\n");
        return 1;
    }

    std::uintmax_t length = 0;
    const std::uintmax_t offset = streamOffset(dir / "app.exe", length);
    // The arguments are the package, the stream's offset and length, and the output file. The
    // clock starts after the files are open and the seek is done, so starting the interpreter is
    // not counted, while reading, inflating and writing are.
    const std::string python =
        "python3 -c \"import zlib,time,sys\n"
        "f=open(sys.argv[1],'rb'); f.seek(int(sys.argv[2])); left=int(sys.argv[3]); o=open(sys.argv[4],'wb')\n"
        "d=zlib.decompressobj(); t=time.perf_counter()\n"
        "while left > 0:\n"
        "    b=f.read(min(65536,left)); left-=len(b); o.write(d.decompress(b))\n"
        "o.write(d.flush()); o.close(); print(time.perf_counter()-t)\" '" +
        (dir / "app.exe").string() + "' " + std::to_string(offset) + " " + std::to_string(length) + " '" + (dir / "python.out").string() + "'";
    const double pythonSeconds = pythonTime(python);
    const bool pythonRan = pythonSeconds >= 0;
    // Writes to /dev/null, so this time covers reading and deflating but no disk output.
    const std::string compress =
        "python3 -c \"import zlib,time,sys\n"
        "f=open(sys.argv[1],'rb'); o=open('/dev/null','wb'); c=zlib.compressobj(6); t=time.perf_counter()\n"
        "while True:\n"
        "    b=f.read(65536)\n"
        "    if not b: break\n"
        "    o.write(c.compress(b))\n"
        "o.write(c.flush()); print(time.perf_counter()-t)\" '" + (dir / "files" / kFileName).string() + "'";
    const double compressSeconds = pythonTime(compress);
    // pythonRan is tested first because file_size throws when the output file does not exist.
    const bool same = pythonRan && fs::file_size(dir / "python.out") == kSize;

    std::printf("extracting the 200 MB file: %.2f s, %.1f MB/s (4096-byte buffers, CRC-32, written to disk)\n",
                extractSeconds, 200 / extractSeconds);
    if (same) {
        std::printf("python3 zlib inflating the same stream to disk: %.2f s, %.1f MB/s\n", pythonSeconds, 200 / pythonSeconds);
        // Above 1 means the first of the pair took longer: 3 s of extraction against 2 s of
        // inflating prints 1.50.
        std::printf("ratio extraction / zlib inflate: %.2f (time), packaging / extraction: %.2f (time)\n",
                    extractSeconds / pythonSeconds, packSeconds / extractSeconds);
    } else {
        std::printf("python3 zlib: did not run or gave another size\n");
    }
    // pythonTime gives -1 when the snippet failed; the line is then left out.
    if (compressSeconds > 0) {
        std::printf("python3 zlib deflating the same file (level 6): %.2f s; ratio packaging / zlib deflate: %.2f (time)\n",
                    compressSeconds, packSeconds / compressSeconds);
    }
    fs::remove_all(dir);
    return 0;
}
