// The forms of the command line and what is wrong with the others.
#include "tools/lumox-pack/command_line.h"

#include <gtest/gtest.h>

namespace lumox::pack {
namespace {

TEST(CommandLine, TheThreeFormsAndTheirFaults) {
    std::string error;
    auto build = parseCommandLine({"app.json", "-o", "app.exe", "--player", "p.exe"}, error);
    ASSERT_TRUE(build) << error;
    EXPECT_EQ(build->action, PackCommand::Action::Build);
    EXPECT_EQ(build->description, "app.json");
    EXPECT_EQ(build->output, "app.exe");
    EXPECT_EQ(build->player, "p.exe");

    auto list = parseCommandLine({"--list", "app.exe", "--show-key"}, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->action, PackCommand::Action::List);
    EXPECT_EQ(list->executable, "app.exe");
    EXPECT_TRUE(list->showKey);

    auto extract = parseCommandLine({"--extract", "app.exe", "out", "movies/a.swf"}, error);
    ASSERT_TRUE(extract) << error;
    EXPECT_EQ(extract->folder, "out");
    EXPECT_EQ(extract->relativePath, "movies/a.swf");

    // --help and -h win over everything else, a wrong option too.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--list", "a.exe", "-h"}, {"--frobnicate", "--help"}}) {
        const auto help = parseCommandLine(args, error);
        ASSERT_TRUE(help) << args.back();
        EXPECT_EQ(help->action, PackCommand::Action::Help);
    }

    const std::vector<std::vector<std::string>> bad = {
        {},
        {"app.json"},
        {"app.json", "-o"},
        {"a.json", "b.json", "-o", "x.exe"},
        {"app.json", "-o", "x.exe", "--show-key"},
        {"--list"},
        {"--list", "a.exe", "-o", "b.exe"},
        {"--extract", "a.exe"},
        {"--extract", "a.exe", "out", "p", "q"},
        {"--frobnicate", "a.exe"},
        {"--helpme"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(parseCommandLine(args, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace lumox::pack
