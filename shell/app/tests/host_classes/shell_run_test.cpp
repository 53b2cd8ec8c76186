// Shell.run in a packaged player, where the Window class exists: the program's first top-level
// window that is neither owned nor a pop-up comes back as a Window object (of another process,
// so without events, but with its properties); a console program and a missing one give null.
#include "shell/app/tests/host_classes/host_class_package.h"

#include <sstream>

namespace lumox::app::test {
namespace {

using ShellRun = HostClassPackage;

TEST_F(ShellRun, AStartedProgramsFrameComesBackAsAWindow) {
    const std::string record = folder() + "frame.txt";
    // Built with a stream: MinGW's g++ warns falsely about a literal joined to a temporary string.
    std::ostringstream gui, console, missing, script;
    gui << '"' << fromBuildTree(LUMOX_SHELL_GUI_CHILD) << "\" --popup-first --record \"" << record << '"';
    console << '"' << fromBuildTree(LUMOX_SHELL_CONSOLE_CHILD) << '"';
    missing << '"' << folder() << "missing.exe\"";
    script << "var w = Shell.run(" << quoted(gui.str()) << ");\n"
           << "trace(w === null ? \"null\" : \"window \" + w.handle + \" \" + w.className + \" \" + w.caption);\n"
           << "if (w !== null) w.close();\n"
           << "trace(\"console \" + (Shell.run(" << quoted(console.str()) << ") === null));\n"
           << "trace(\"missing \" + (Shell.run(" << quoted(missing.str()) << ") === null));\n"
           << "trace(\"done\");\n";
    const std::string exe = pack(script.str());
    const auto lines = play(exe, nullptr);
    unsigned long frame = 0, popup = 0;
    std::istringstream(package::readWholeFile(record)) >> frame >> popup;
    ASSERT_NE(frame, 0ul) << "the program did not record its windows";
    EXPECT_NE(popup, 0ul);
    EXPECT_EQ(lines, (std::vector<std::string>{"window " + std::to_string(frame) + " ShellTestFrame Shell test frame",
                                               "console true", "missing true"}));
    // Window.close reached the other program: its frame goes and the program ends.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i, Sleep(50)) gone = FindWindowA("ShellTestFrame", nullptr) == nullptr;
    EXPECT_TRUE(gone) << "the started program's frame is still there";
}

} // namespace
} // namespace lumox::app::test
