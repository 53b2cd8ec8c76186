#include "hostlib/system/program_channel.h"

#include "hostlib/system/copy_data_block.h"

#include <cstdint>
#include <cstring>

namespace lumox::system {
namespace {

constexpr char kMainFrameClass[] = "LumoxMainFrame";

// A view of a whole mapping, with the size the system really mapped.
class ChannelView {
public:
    explicit ChannelView(HANDLE mapping) : bytes_(static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {
        MEMORY_BASIC_INFORMATION region{};
        if (bytes_ != nullptr && VirtualQuery(bytes_, &region, sizeof region) == sizeof region) size_ = region.RegionSize;
    }
    ChannelView(const ChannelView&) = delete;
    ChannelView& operator=(const ChannelView&) = delete;
    ~ChannelView() {
        if (bytes_ != nullptr) UnmapViewOfFile(bytes_);
    }

    // Whether the view spans the whole channel: a smaller mapping of that name belongs to
    // someone else.
    bool whole() const { return bytes_ != nullptr && size_ >= kChannelSize; }
    char* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

    HWND listener() const {
        std::uint32_t window = 0;
        std::memcpy(&window, bytes_, sizeof window);
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    }
    void setListener(HWND window) {
        const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
        std::memcpy(bytes_, &value, sizeof value);
    }

private:
    char* bytes_;
    std::size_t size_ = 0;
};

BOOL CALLBACK FindMainFrame(HWND window, LPARAM found) {
    char name[sizeof kMainFrameClass + 1] = {};
    if (GetParent(window) == nullptr && GetClassNameA(window, name, sizeof name) > 0 &&
        std::strcmp(name, kMainFrameClass) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND CurrentMainFrame() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMainFrame, reinterpret_cast<LPARAM>(&found));
    return found;
}

framework::UniqueKernelHandle ListenOnChannel(const std::string& name, HWND frame) {
    if (frame == nullptr || name.empty() || name.find('\0') != std::string::npos) return {};
    framework::UniqueKernelHandle mapping(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kChannelSize, name.c_str()));
    if (!mapping) return {};
    // An existing mapping keeps its size, however small.
    ChannelView view(mapping.get());
    if (!view.whole()) return {};
    view.setListener(frame);
    return mapping;
}

std::optional<std::string> SendOverChannel(const std::string& name, const std::string& function,
                                           const std::vector<std::string>& arguments) {
    const auto block = buildCopyDataBlock(name, function, arguments);
    if (!block) return std::nullopt;
    framework::UniqueKernelHandle mapping(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()));
    if (!mapping) return std::nullopt;
    ChannelView view(mapping.get());
    if (!view.whole()) return std::nullopt;
    const HWND listener = view.listener();
    if (listener == nullptr || !IsWindow(listener)) return std::nullopt;
    COPYDATASTRUCT data{0, static_cast<DWORD>(block->size()), const_cast<char*>(block->data())};
    const LRESULT length = SendMessageA(listener, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return channelAnswer(view.bytes(), view.size(), static_cast<long>(length));
}

} // namespace lumox::system
