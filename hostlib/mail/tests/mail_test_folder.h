// A fresh folder for a mail test, removed afterwards, with whole-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace lumox::mail {

// The folder exists before the test body runs, and all helpers take names relative to it. A
// derived fixture that overrides SetUp or TearDown has to call these.
class MailTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps repeated or parallel runs of one test apart.
        folder = std::filesystem::temp_directory_path() /
                 ("lumox-mail-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // With an error code a failed removal does not throw.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        // Binary keeps CR LF as stored; a missing file reads as "".
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
};

} // namespace lumox::mail
