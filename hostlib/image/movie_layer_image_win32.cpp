#include "hostlib/image/movie_layer_image_win32.h"

#include "framework/flash/shockwave_flash.h"
#include "hostlib/image/jpeg_codec.h"
#include "hostlib/player/player_host.h"

#include <windows.h>

#include <map>
#include <string>

namespace lumox::image {
namespace {

constexpr int kJpegQuality = 100;

// The file each level last loaded, to delete once a new one takes its place.
std::map<int, std::string>& LayerFiles() {
    static std::map<int, std::string> files;
    return files;
}

// Writes `bytes` to a file of a new name in `folder` (made with CREATE_NEW, so no other file is
// overwritten); its path, or empty on failure. GetTempFileName does not serve: it keeps three
// letters of a prefix and makes ".tmp" names.
std::string WriteNewLayerFile(const std::string& folder, const Bytes& bytes) {
    static unsigned made = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "~SPIC" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetTickCount()) + "-" + std::to_string(++made) + ".jpg";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return {};
        }
        DWORD written = 0;
        const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        CloseHandle(file);
        if (ok) return path;
        DeleteFileA(path.c_str());
        return {};
    }
    return {};
}

std::wstring WideFromAnsi(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

bool LoadImageIntoLayer(PlayerHost& host, const DibImage& image, int level, Warnings& warnings) {
    framework::CShockwaveFlash& control = host.control();
    const std::string folder = host.temporaryFolder();
    if (!control.exists() || folder.empty()) return false;
    const auto jpeg = EncodeJpeg(image, kJpegQuality, warnings);
    if (!jpeg) return false;
    const std::string path = WriteNewLayerFile(folder, *jpeg);
    if (path.empty()) return false;
    if (FAILED(control.LoadMovie(level, WideFromAnsi(path)))) {
        DeleteFileA(path.c_str());
        return false;
    }
    std::string& previous = LayerFiles()[level];
    if (!previous.empty()) DeleteFileA(previous.c_str());  // the new load supersedes it
    previous = path;
    return true;
}

} // namespace lumox::image
