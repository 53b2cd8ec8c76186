// Feeds arbitrary bytes as an executable with an appended store to the additional-file reader:
// every lookup must end cleanly and nothing may be written outside the temporary folder.
#include "shell/package/binary_file.h"
#include "shell/package/file_store_reader.h"
#include "shell/package/native_host_system.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace lumox::package;

namespace {

std::string scratchRoot() {
    static const std::string root =
        (std::filesystem::temp_directory_path() / ("lumox-store-fuzz-" + std::to_string(::getpid()))).string() + "/";
    return root;
}

void removeScratch() {
    std::error_code error;
    std::filesystem::remove_all(scratchRoot(), error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NativeHostSystem host;
    static const std::string root = scratchRoot();
    static const bool cleanup = std::atexit(removeScratch) == 0;
    (void)cleanup;
    const std::string exe = root + "app.exe", temp = root + "temp/";
    host.createDirectory(root);
    host.createDirectory(temp);
    {
        BinaryFile file(exe, "wb");
        file.write(data, size);
    }
    FileStoreReader reader(host, exe, temp);
    reader.additionalFile("a.txt");
    reader.additionalFile("Dir/b.bin");
    reader.additionalFile("");
    // Whatever the bytes, nothing lands beside the executable.
    for (const auto& item : std::filesystem::directory_iterator(root)) {
        const auto name = item.path().filename().string();
        if (name != "app.exe" && name != "temp") __builtin_trap();
    }
    host.removeTree(temp);
    return 0;
}
