// The print-dialog rules with a fake system PrintDlgA and CreateDCA: the flags the system sees,
// the device-mode fields written, the copies rule and the names a device context is made from.
#include "shell/mainframe/print_dialog_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lumox::mainframe {
namespace {

// Stands in for the two system functions, which are plain callbacks without a context argument;
// what they see and what they answer is therefore kept in static members shared by all tests.
// PrintDialog records the flags and hands back freshly allocated memory, CreateDC records the
// names and the copies, and Reset must run before each test.
struct FakeSystem {
    static inline DWORD flagsSeen = 0;
    static inline int calls = 0;
    static inline BOOL answer = TRUE;
    static inline std::string names;
    static inline short copiesInMode = 0;

    static BOOL WINAPI PrintDialog(LPPRINTDLGA dialog) {
        ++calls;
        flagsSeen = dialog ? dialog->Flags : 0;
        // A refusal allocates nothing, so the fixture then has no handles to free.
        if (!answer || dialog == nullptr) return answer;
        // What the system returns: a device mode and the printer's names.
        dialog->hDevMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(dialog->hDevMode));
        mode->dmSize = sizeof(DEVMODEA);
        mode->dmOrientation = DMORIENT_PORTRAIT;
        mode->dmCopies = 1;
        mode->dmPaperSize = DMPAPER_A4;
        // Names only two fields although the paper size is filled in as well, which lets a test
        // see whether the mask is altered later.
        mode->dmFields = DM_ORIENTATION | DM_COPIES;
        GlobalUnlock(dialog->hDevMode);
        const char driver[] = "winspool", device[] = "Test Printer", output[] = "FILE:";
        const WORD first = sizeof(DEVNAMES);
        dialog->hDevNames = GlobalAlloc(GHND, sizeof(DEVNAMES) + sizeof driver + sizeof device + sizeof output);
        auto* devNames = static_cast<DEVNAMES*>(GlobalLock(dialog->hDevNames));
        devNames->wDriverOffset = first;
        // Offsets count from the start of the structure and include each terminating zero: the
        // driver at 8, the device at 8 + 9 = 17, the output at 17 + 13 = 30.
        devNames->wDeviceOffset = static_cast<WORD>(first + sizeof driver);
        devNames->wOutputOffset = static_cast<WORD>(first + sizeof driver + sizeof device);
        char* base = reinterpret_cast<char*>(devNames);
        std::memcpy(base + devNames->wDriverOffset, driver, sizeof driver);
        std::memcpy(base + devNames->wDeviceOffset, device, sizeof device);
        std::memcpy(base + devNames->wOutputOffset, output, sizeof output);
        GlobalUnlock(dialog->hDevNames);
        return TRUE;
    }
    static HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
        names = std::string(driver) + "|" + device + "|" + (output ? output : "");
        copiesInMode = mode ? mode->dmCopies : 0;
        // A marker to compare with, not a real device context; it must not be passed to GDI.
        return reinterpret_cast<HDC>(static_cast<std::intptr_t>(0x1234));
    }
    static void Reset() {
        flagsSeen = 0;
        calls = 0;
        answer = TRUE;
        names.clear();
        copiesInMode = 0;
    }
};

class PrintDialogRules : public ::testing::Test {
protected:
    void SetUp() override { FakeSystem::Reset(); }
    void TearDown() override {
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    }
    // Clears the structure without freeing earlier handles, so call it once per test. Copies start
    // at 1, which makes a changed count visible.
    BOOL Run(DWORD flags, const PrintRules& rules) {
        dialog = PRINTDLGA{};
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = flags;
        dialog.nCopies = 1;
        return RunPrintDialog(&dialog, PrintSystem{FakeSystem::PrintDialog, FakeSystem::CreateDC}, rules);
    }
    // Returns a copy, so no lock is held while the test compares fields; without a device mode all
    // fields are zero.
    DEVMODEA Mode() const {
        DEVMODEA copy{};
        if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode))) {
            copy = *mode;
            GlobalUnlock(dialog.hDevMode);
        }
        return copy;
    }
    PRINTDLGA dialog{};
};

PrinterProperties TwoCopiesLandscape() {
    PrinterProperties p;
    p.orientation = DMORIENT_LANDSCAPE;
    p.copies = 2;
    p.paperSize = DMPAPER_LETTER;
    // In tenths of a millimetre, as DEVMODE counts: 215.9 by 279.4 mm is Letter paper.
    p.pageWidth = 2159;
    p.pageHeight = 2794;
    return p;
}

TEST_F(PrintDialogRules, TheDialogShownLeavesEverythingToTheSystem) {
    PrintRules rules;
    rules.properties = TwoCopiesLandscape();  // only consulted without the dialog
    EXPECT_TRUE(Run(PD_RETURNDC, rules));
    EXPECT_EQ(FakeSystem::flagsSeen, static_cast<DWORD>(PD_RETURNDC));
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_TRUE(FakeSystem::names.empty());
}

TEST_F(PrintDialogRules, WithoutTheDialogTheDefaultPrinterIsAsked) {
    PrintRules rules;
    rules.showPrintDialog = false;
    EXPECT_TRUE(Run(PD_RETURNDC, rules));
    // No printer properties: the system still makes the device context.
    EXPECT_EQ(FakeSystem::flagsSeen, static_cast<DWORD>(PD_RETURNDC | PD_RETURNDEFAULT));
    EXPECT_TRUE(FakeSystem::names.empty());
}

TEST_F(PrintDialogRules, PrinterPropertiesGoIntoTheDeviceModeAndTheDeviceContext) {
    PrintRules rules;
    rules.showPrintDialog = false;
    rules.properties = TwoCopiesLandscape();
    EXPECT_TRUE(Run(PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE, rules));
    // PD_RETURNDC is withheld from the system, because its device context would be made before the
    // properties are written. The flag is back in the structure afterwards, as checked below.
    EXPECT_EQ(FakeSystem::flagsSeen, static_cast<DWORD>(PD_RETURNDEFAULT | PD_USEDEVMODECOPIESANDCOLLATE));
    const DEVMODEA mode = Mode();
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmCopies, 2);
    // With the device-mode flag set the count goes into the device mode only.
    EXPECT_EQ(dialog.nCopies, 1);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmPaperWidth, 2159);
    EXPECT_EQ(mode.dmPaperLength, 2794);
    EXPECT_EQ(mode.dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_COPIES));  // as returned
    EXPECT_EQ(FakeSystem::names, "winspool|Test Printer|FILE:");
    // Shows the order: the device context is created after the two copies were written into the
    // mode.
    EXPECT_EQ(FakeSystem::copiesInMode, 2);
    EXPECT_EQ(dialog.hDC, reinterpret_cast<HDC>(static_cast<std::intptr_t>(0x1234)));
    EXPECT_NE(dialog.Flags & PD_RETURNDC, 0u);
}

TEST_F(PrintDialogRules, CopiesWithoutTheDeviceModeFlagGoToTheStructure) {
    PrintRules rules;
    rules.showPrintDialog = false;
    PrinterProperties p;
    p.copies = 3;
    // The field is a 16-bit short with a maximum of 32767; cut down to it, 70000 would turn into
    // 4464.
    p.orientation = 70000;  // does not fit the field: left out
    rules.properties = p;
    EXPECT_TRUE(Run(0, rules));
    EXPECT_EQ(dialog.nCopies, 3);
    // The device mode keeps the count the system returned, so the three copies are not given
    // twice.
    EXPECT_EQ(Mode().dmCopies, 1);
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_TRUE(FakeSystem::names.empty());  // no device context was asked for
}

TEST_F(PrintDialogRules, FailuresAndNoSystemFunction) {
    PrintRules rules;
    rules.showPrintDialog = false;
    rules.properties = TwoCopiesLandscape();
    FakeSystem::answer = FALSE;
    EXPECT_FALSE(Run(PD_RETURNDC, rules));
    // After a refusal there are no printer names, and no device context may be attempted.
    EXPECT_TRUE(FakeSystem::names.empty());

    PRINTDLGA none{};
    none.lStructSize = sizeof none;
    EXPECT_FALSE(RunPrintDialog(&none, PrintSystem{}, rules));
    // The one call is the refused Run above: an empty PrintSystem fails without reaching the fake.
    EXPECT_EQ(FakeSystem::calls, 1);
}

} // namespace
} // namespace lumox::mainframe
