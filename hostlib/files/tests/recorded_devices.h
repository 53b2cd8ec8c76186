// Disk devices that answer from recorded blocks, for the detection tests of both trees.
#pragma once

#include "hostlib/files/disk_detection.h"

#include <map>
#include <string>
#include <vector>

namespace lumox::files::testing {

struct Sent {
    std::string device;
    std::uint32_t code;
    std::vector<std::uint8_t> input;
    std::size_t outputSize;
};

// Devices that answer from a table: each path opens when it has answers; each control gives the
// next recorded answer for its code (none: the control fails).
class RecordedDevices : public DiskDevices {
public:
    std::map<std::string, std::map<std::uint32_t, std::vector<std::vector<std::uint8_t>>>> answers;
    std::vector<Sent> sent;
    int open_ = 0;

    std::optional<std::uintptr_t> open(const std::string& path) override {
        if (answers.count(path) == 0) return std::nullopt;
        ++open_;
        names_.push_back(path);
        return names_.size() - 1;
    }
    bool control(std::uintptr_t device, std::uint32_t code, const std::vector<std::uint8_t>& input,
                 std::size_t outputSize, std::vector<std::uint8_t>& output) override {
        sent.push_back({names_[device], code, input, outputSize});
        auto& queue = answers[names_[device]][code];
        if (queue.empty()) return false;
        output = queue.front();
        queue.erase(queue.begin());
        if (output.size() > outputSize) output.resize(outputSize);
        return true;
    }
    void close(std::uintptr_t) override { --open_; }

private:
    std::vector<std::string> names_;
};

inline std::vector<std::uint8_t> Block(const std::string& model) {
    std::vector<std::uint8_t> block(512, 0);
    std::string text = model;
    text.resize(40, ' ');
    for (std::size_t i = 0; i < 20; ++i) {
        block[54 + 2 * i] = static_cast<std::uint8_t>(text[2 * i + 1]);
        block[54 + 2 * i + 1] = static_cast<std::uint8_t>(text[2 * i]);
    }
    block[0] = 0x40;
    block[2] = 0x10;  // 16 cylinders
    return block;
}
inline std::vector<std::uint8_t> VersionAnswer(std::uint8_t deviceMap) {
    std::vector<std::uint8_t> answer(24, 0);
    answer[0] = 1;
    answer[3] = deviceMap;
    return answer;
}
// A command output (16-byte header, then the block) after `header` bytes of zeros.
inline std::vector<std::uint8_t> CommandOutput(const std::vector<std::uint8_t>& block, std::size_t header = 0) {
    std::vector<std::uint8_t> out(header + 16 + block.size(), 0);
    for (std::size_t i = 0; i < block.size(); ++i) out[header + 16 + i] = block[i];
    return out;
}

} // namespace lumox::files::testing
