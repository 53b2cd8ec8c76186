// A main frame with the stand-in control, the player host and the shell services installed, and
// script text run through its bridge (Lumox_Eval), its trace recorded.
#pragma once

#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/test_engine.h"
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/app/script_engine_setup.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/frame_player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/custom_cursor.h"
#include "shell/objects/shell_classes.h"
#include "shell/objects/shell_services.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace lumox::objects {

class ShellObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::setUpScriptEngine();
        RegisterShellClasses(DefaultClassRegistry());
        ASSERT_TRUE(app_.enableControlContainer());
        settings.caption = "Objects";
        settings.borderStyle = 0x100;
        settings.borderIcons = 0x111;
        mainframe::FrameContext context;
        context.settings = &settings;
        folder = mainframe::ansiFromWide(test::makeTempFolder(L"objects")) + "\\";
        context.temporaryFolder = folder;
        context.additionalFile = [](std::string_view) { return std::string(); };
        context.resources = GetModuleHandleW(nullptr);
        context.createContext = [] { return CreateContext(); };
        context.moduleResource = [](std::string_view) -> const std::vector<std::uint8_t>* { return nullptr; };
        context.traceSink = [this]() -> TraceSink* { return &trace; };
        context.customCursor = [] { return CustomCursor(); };
        frame_ = std::make_unique<mainframe::CMainFrame>(std::move(context));
        ASSERT_TRUE(frame_->createMainFrame(nullptr));
        app_.setMainWindow(frame_.get());
        movie = mainframe::ansiFromWide(test::fileFromEnvironment(movieVariable()));
        ASSERT_TRUE(frame_->loadMovie(movie));
        frame_->applyStyles(settings);
        frame_->applySizeAndPosition(settings, movie);
        host_ = std::make_unique<mainframe::FramePlayerHost>(*frame_, folder);
        InstallPlayerHost(host_.get());
        services.frame = frame_.get();
        services.settings = &settings;
        services.temporaryFolder = folder;
        InstallShellServices(&services);
        test::pumpFor(100);
    }
    void TearDown() override {
        frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
        InstallShellServices(nullptr);
        InstallPlayerHost(nullptr);
        frame_.reset();
        test::pumpFor(20);
    }

    void Eval(const std::string& text) {
        trace.texts.clear();
        frame_->bridge().dispatchCommand(u"Lumox_Eval", std::u16string(text.begin(), text.end()));
    }
    // The trace lines of the last Eval joined by '|'.
    std::string Traced() const {
        std::string joined;
        for (const std::string& line : trace.texts) joined += (joined.empty() ? "" : "|") + line;
        return joined;
    }
    // The environment variable naming the movie the frame plays.
    virtual const char* movieVariable() const { return "LUMOX_TEST_MOVIE_BLUE"; }
    Engine& engine() { return *frame_->bridge().context()->engine; }
    HWND frameWindow() const { return frame_->handle(); }
    std::string hex(HWND window) const { return std::to_string(reinterpret_cast<std::intptr_t>(window)); }

    framework::WinApp app_;
    test::StandinLog log_;
    package::SettingsRecord settings;
    ShellServices services;
    lumox::testing::RecordingSink trace;
    std::string folder;
    std::string movie;
    std::unique_ptr<mainframe::CMainFrame> frame_;
    std::unique_ptr<mainframe::FramePlayerHost> host_;
};

} // namespace lumox::objects
