// Feeds arbitrary bytes as an executable with an appended store to the additional-file reader:
// every lookup and listing must end cleanly, every entry left out is reported with a reason, and
// nothing may be written outside the temporary folder or under a name the reader refuses.
#include "shell/package/binary_file.h"
#include "shell/package/file_store_reader.h"
#include "shell/package/native_host_system.h"
#include "shell/package/relative_path.h"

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
    reader.setReporter([](const std::string&, const std::string& reason) {
        if (reason.empty()) __builtin_trap();
    });
    reader.list(true);
    reader.additionalFile("a.txt");
    reader.additionalFile("Dir/b.bin");
    reader.additionalFile("");
    for (const auto& item : std::filesystem::recursive_directory_iterator(temp)) {
        if (!isSafeEntryName(item.path().filename().string())) __builtin_trap();
    }
    // Whatever the bytes, nothing lands beside the executable.
    for (const auto& item : std::filesystem::directory_iterator(root)) {
        const auto name = item.path().filename().string();
        if (name != "app.exe" && name != "temp") __builtin_trap();
    }
    host.removeTree(temp);
    return 0;
}
