#include "hostlib/player/test_player_host.h"

#include <windows.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace lumox::testing {
namespace {

constexpr wchar_t kFrameClass[] = L"LumoxTestPlayerFrame";

// A new empty folder under the system's temporary folder, with the separator; empty on failure.
std::string newTemporaryFolder() {
    static unsigned made = 0;
    char base[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, base);
    if (length == 0 || length >= MAX_PATH) return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string folder = std::string(base, length) + "lumox-test-host-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++made);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder + "\\";
    }
    return {};
}

std::string ResourceKey(std::string_view type, std::string_view name) {
    std::string key = std::string(type) + "/" + std::string(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

TestPlayerHost::TestPlayerHost(std::wstring controlFile)
    : controlFile_(std::move(controlFile)), temporaryFolder_(newTemporaryFolder()) {
    framework::Window::ClassSpec frameClass;
    frameClass.name = kFrameClass;
    if (!ole_.ok() || !framework::Window::registerClass(frameClass) ||
        !frame_.createFrame(kFrameClass, L"Test player", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 640, 480}, nullptr))
        return;
    if (FAILED(control_.create(frame_.handle(), RECT{0, 0, 0, 0}, controlFile_))) return;
    frame_.setView(&control_);
    frame_.recalcLayout();
}

TestPlayerHost::~TestPlayerHost() {
    if (CurrentPlayerHost() == this) InstallPlayerHost(nullptr);
    control_.destroyControl();
    frame_.destroy();
    if (!temporaryFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder_, ignored);
    }
}

bool TestPlayerHost::ready() const {
    return frame_.handle() != nullptr && control_.handle() != nullptr && !temporaryFolder_.empty();
}

std::optional<std::vector<std::uint8_t>> TestPlayerHost::packagedResource(std::string_view type,
                                                                          std::string_view name) {
    const auto found = resources_.find(ResourceKey(type, name));
    if (found == resources_.end()) return std::nullopt;
    return found->second;
}

void TestPlayerHost::setPackagedResource(std::string_view type, std::string_view name, std::vector<std::uint8_t> data) {
    resources_[ResourceKey(type, name)] = std::move(data);
}

EventOutcome TestPlayerHost::runEvent(Engine& engine, const PlayerEvent& call) {
    ++eventsRun_;
    return CallEventDirectly(engine, call);
}

} // namespace lumox::testing
