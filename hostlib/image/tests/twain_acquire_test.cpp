// TWAIN scanning against Wine's own source manager and the project's test source, which the
// Wine session installs as the prefix's sane.ds. Each case tells the source what to do through
// its settings file and reads what it was asked in its log.
#include "framework/app/win_app.h"
#include "hostlib/image/twain_session.h"
#include "hostlib/testing/host_class_test.h"
#include "hostlib/ui/testing/dialog_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace lumox::testing {
namespace {

using image::TwainSession;

class TwainAcquire : public PlayerHostClassTest {
protected:
    void SetUp() override {
        PlayerHostClassTest::SetUp();
        logPath = PathOf("source.log");
        settingsPath = PathOf("source.txt");
        SetEnvironmentVariableA("LUMOX_TWAIN_LOG", logPath.c_str());
        SetEnvironmentVariableA("LUMOX_TWAIN_SETTINGS", settingsPath.c_str());
    }
    void TearDown() override {
        EndEngine();
        SetEnvironmentVariableA("LUMOX_TWAIN_LOG", nullptr);
        SetEnvironmentVariableA("LUMOX_TWAIN_SETTINGS", nullptr);
        PlayerHostClassTest::TearDown();
    }
    // Ends the script context now (its class releases the session); TearDown then has none.
    void EndEngine() {
        if (context == nullptr) return;
        DestroyContext(context);
        context = nullptr;
        engine = nullptr;
    }

    void Settings(const std::string& text) { std::ofstream(settingsPath) << text; }
    std::string Log() {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lets the loop run until the source's log holds `line`; false after ten seconds.
    bool PumpUntilLogged(const std::string& line) {
        for (int i = 0; i < 1000; ++i) {
            app.PumpWaitingMessages();
            if (Log().find(line) != std::string::npos) return true;
            Sleep(10);
        }
        return false;
    }
    // Starts a scan whose images are recorded in `got` ("WxH:bits") and saved as scanN.bmp.
    void StartScan() {
        const ScriptOutcome outcome = RunScript(
            "var got = [];"
            "Image.onCopyImage = function(image) {"
            "  got.push(image.width + 'x' + image.height + ':' + image.bitCount);"
            "  image.save(workFolder + 'scan' + got.length + '.bmp');"
            "};"
            "Image.twainInit(); Image.twainAcquire(); Image.twainReady;");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "true");
    }
    std::string Got() { return RunScript("got.join(',')").last; }
    // The colour (0xRRGGBB) of the first pixel of a saved 24-bit BMP; -1 when unreadable.
    long SavedColour(const std::string& name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 54) return -1;
        const std::size_t offset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16);
        if (offset + 3 > bytes.size()) return -1;
        return (long{bytes[offset + 2]} << 16) | (long{bytes[offset + 1]} << 8) | bytes[offset];
    }

    framework::WinApp app;  // the loop whose messages the session filters
    std::string logPath;
    std::string settingsPath;
};

static bool Has(const std::string& log, const std::string& line) { return log.find(line + "\n") != std::string::npos; }

TEST_F(TwainAcquire, EachImageOfTheSourceArrivesOnceWithItsSizeAndColourThenTheSourceIsDisabled) {
    Settings("image 4 3 FF0000\nimage 5 2 00FF00\n");
    StartScan();
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    EXPECT_EQ(Got(), "4x3:24,5x2:24");
    EXPECT_EQ(SavedColour("scan1.bmp"), 0xFF0000);
    EXPECT_EQ(SavedColour("scan2.bmp"), 0x00FF00);
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "Capability\tSet\tXferCount\tINT16\t-1\tok")) << log;
    EXPECT_TRUE(Has(log, "EnableDS\ttrue\tfalse")) << log;
    EXPECT_TRUE(Has(log, "EndXfer\t0")) << log;
    EXPECT_TRUE(Has(log, "Notify\tCloseDSReq\tok")) << log;
    EXPECT_TRUE(RunScript("Image.twainSourceSelected").last == "true");

    // The end of the engine closes the source and the manager.
    EndEngine();
    EXPECT_TRUE(Has(Log(), "CloseDS")) << Log();
    EXPECT_FALSE(TwainSession::process().managerOpen());
    EXPECT_FALSE(TwainSession::process().ready());
}

// An engine that ends while its source is enabled: the source is disabled and closed and the
// manager closed before the engine goes; no image is delivered after.
TEST_F(TwainAcquire, AnEngineEndingMidScanDisablesAndClosesTheSourceAndTheManager) {
    Settings("image 4 3 FF0000\n");
    StartScan();
    ASSERT_TRUE(TwainSession::process().sourceEnabled());
    EndEngine();
    const std::string log = Log();
    EXPECT_NE(log.find("DisableDS\nCloseDS\n"), std::string::npos) << log;
    EXPECT_FALSE(TwainSession::process().managerOpen());
    EXPECT_FALSE(TwainSession::process().sourceEnabled());
    for (int i = 0; i < 20; ++i) {  // what the manager had queued finds no filter and no handler
        app.PumpWaitingMessages();
        Sleep(5);
    }
    EXPECT_EQ(Log().find("ImageInfo"), std::string::npos) << Log();
}

// The last engine made receives the images; an earlier one's handler is not called, and the
// later one's end leaves the session to the engine that opened it.
TEST_F(TwainAcquire, TheLastEngineMadeReceivesTheImages) {
    Settings("image 4 3 FF0000\n");
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* later = CreateContext(&options);
    ASSERT_NE(later, nullptr);
    const std::string handler = "var got = []; Image.onCopyImage = function(image) { got.push(image.width); }; 1";
    ASSERT_EQ(RunTextN(*later, handler.data(), handler.size()), 1) << later->engine->errorBuffer;
    ASSERT_TRUE(RunScript("var got = []; Image.twainInit(); Image.twainAcquire(); 1").ran);
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    const std::string joined = "got.join(',')";
    ASSERT_EQ(RunTextN(*later, joined.data(), joined.size()), 1);
    EXPECT_EQ(Text(ToString(*later->engine, later->engine->lastResult)), "4");
    EXPECT_EQ(Got(), "");
    DestroyContext(later);
    EXPECT_TRUE(TwainSession::process().managerOpen());  // opened by this test's engine
    EXPECT_EQ(RunScript("Image.onCopyImage").last, "undefined");
}

// The source's faults: what arrives, and what the source was asked.
struct FaultCase {
    const char* name;
    const char* settings;
    const char* images;
    std::vector<std::string> logged;
};

class TwainFaults : public TwainAcquire, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TwainFaults, ImagesStillArriveOrAreDroppedCleanly) {
    const FaultCase& c = GetParam();
    Settings(c.settings);
    StartScan();
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    EXPECT_EQ(Got(), c.images);
    const std::string log = Log();
    for (const std::string& line : c.logged) EXPECT_TRUE(Has(log, line)) << line << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    Source, TwainFaults,
    ::testing::Values(
        FaultCase{"RefusedSignedCount", "image 4 3 0000FF\nimage 2 2 FFFFFF\nrefuse-int16\n", "4x3:24,2x2:24",
                  {"Capability\tSet\tXferCount\tINT16\t-1\trefused", "Status\t2",
                   "Capability\tGet\tXferCount\tUINT16\t65535\tok", "Capability\tSet\tXferCount\tUINT16\t65535\tok"}},
        FaultCase{"CancelledTransfer", "image 4 3 FF0000\nimage 5 2 00FF00\nimage 6 1 0000FF\ncancel 2\n", "4x3:24",
                  {"Transfer\t2\tcancel", "EndXfer\t1", "ResetXfers", "Notify\tCloseDSReq\tok"}},
        FaultCase{"MalformedDib", "image 4 3 FF0000\nimage 5 2 00FF00\nmalformed 1\n", "5x2:24",
                  {"Transfer\t1\tmalformed", "Transfer\t2\tdone", "EndXfer\t0"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(TwainAcquire, AfterACancelledTransferTheNextAcquireWorks) {
    Settings("image 4 3 FF0000\nimage 5 2 00FF00\nimage 6 1 0000FF\ncancel 2\n");
    StartScan();
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    EXPECT_EQ(Got(), "4x3:24");
    std::ofstream(logPath, std::ios::trunc).close();
    ASSERT_TRUE(RunScript("Image.twainAcquire(); 1").ran);
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    EXPECT_EQ(Got(), "4x3:24,4x3:24") << Log();
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "ImageInfo\t1\t4\t3")) << log;  // the transfers start again from the first
    EXPECT_EQ(log.find("OpenDS"), std::string::npos) << "the source stayed open\n" << log;
}

TEST_F(TwainAcquire, AHandlerThatThrowsOrAcquiresAgainLeavesTheTransfersWhole) {
    Settings("image 4 3 FF0000\nimage 5 2 00FF00\n");
    const ScriptOutcome outcome = RunScript(
        "var got = [];"
        "Image.onCopyImage = function(image) { got.push(image.width); Image.twainAcquire(); throw 'no'; };"
        "Image.twainInit(); Image.twainAcquire(); 1");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    ASSERT_TRUE(PumpUntilLogged("DisableDS")) << Log();
    EXPECT_EQ(Got(), "4,5");
    const std::string log = Log();
    EXPECT_EQ(log.find("EnableDS"), log.rfind("EnableDS")) << "enabled once only\n" << log;
    EXPECT_TRUE(Has(log, "EndXfer\t0")) << log;
}

TEST_F(TwainAcquire, ASourceThatCannotOpenChangesNothing) {
    Settings("image 4 3 FF0000\nrefuse-open\n");
    StartScan();
    for (int i = 0; i < 20; ++i) {
        app.PumpWaitingMessages();
        Sleep(10);
    }
    EXPECT_EQ(Got(), "");
    EXPECT_EQ(RunScript("Image.twainSourceSelected").last, "false");
    EXPECT_TRUE(Has(Log(), "OpenDS\trefused")) << Log();
    EXPECT_FALSE(TwainSession::process().sourceOpen());
}

TEST_F(TwainAcquire, OnCopyImageTakesFunctionsOnlyAndIsTheEnginesOwn) {
    EXPECT_EQ(RunScript("Image.onCopyImage").last, "undefined");
    EXPECT_EQ(RunScript("Image.onCopyImage = 5; Image.onCopyImage").last, "undefined");
    EXPECT_EQ(RunScript("Image.onCopyImage = function() { return 7; }; var f = Image.onCopyImage; f()").last, "7");
    EXPECT_EQ(RunScript("Image.onCopyImage = 'text'; f = Image.onCopyImage; f()").last, "7");
}

// The manager's "Select Source" dialogue: OK chooses the test source, Cancel chooses nothing.
TEST_F(TwainAcquire, SelectSourceOkChoosesAndCancelLeavesItUnchosen) {
    ASSERT_TRUE(RunScript("Image.twainInit(); 1").ran);
    for (const int button : {IDCANCEL, IDOK}) {
        std::thread driver([button] {
            HWND dialog = ui::testing::WaitForDialog(
                [](HWND w) { return ui::testing::WindowText(w) == "Select Source"; });
            if (dialog) ui::testing::PressButton(dialog, button);
        });
        ASSERT_TRUE(RunScript("Image.twainSelectSource(); 1").ran);
        driver.join();
        EXPECT_EQ(RunScript("Image.twainSourceSelected").last, button == IDOK ? "true" : "false");
    }
}

// Run with twain_32 disabled among the DLL overrides.
TEST_F(TwainAcquire, WithoutTheLibraryNothingHappens) {
    Settings("image 4 3 FF0000\n");
    {
        const ScriptOutcome outcome = RunScript(
            "var got = []; Image.onCopyImage = function(image) { got.push(1); };"
            "Image.twainInit(); Image.twainSelectSource(); Image.twainAcquire();"
            "[Image.twainReady, Image.twainSourceSelected].join(',')");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "false,false");
    }
    app.PumpWaitingMessages();
    EXPECT_EQ(Got(), "");
    EXPECT_EQ(Log(), "");
}

} // namespace
} // namespace lumox::testing
