// The WinInet loader: wininet.dll is held only while some member uses it, and a function set is
// all or nothing.
#include "hostlib/net/wininet_loader.h"

#include <gtest/gtest.h>

#include <array>

namespace lumox {
namespace {

bool WinInetLoaded() { return GetModuleHandleA("wininet.dll") != nullptr; }

TEST(WinInetLoader, LoadsOnFirstUseAndFreesAfterTheLast) {
    ASSERT_FALSE(WinInetLoaded()) << "something else of the process holds wininet.dll";
    {
        const WinInetLibrary first;
        ASSERT_NE(first.module(), nullptr);
        {
            const WinInetHttp http;  // a second reference, through a function set
            EXPECT_TRUE(http.ready());
            EXPECT_EQ(http.library.module(), first.module());
        }
        EXPECT_TRUE(WinInetLoaded()) << "freed while a reference remained";
        const WinInetFtp ftp;
        EXPECT_TRUE(ftp.ready());
    }
    EXPECT_FALSE(WinInetLoaded()) << "still loaded after the last reference";
}

TEST(WinInetLoader, ASetWithAMissingFunctionLeavesEverySlotEmpty) {
    const WinInetLibrary library;
    FARPROC open = nullptr, missing = nullptr, close = nullptr;
    const std::array<WinInetLibrary::Slot, 3> slots{{
        {"InternetOpenA", &open},
        {"InternetNoSuchFunctionA", &missing},
        {"InternetCloseHandle", &close},
    }};
    EXPECT_FALSE(library.resolve(slots));
    EXPECT_EQ(open, nullptr);
    EXPECT_EQ(close, nullptr);
    const std::array<WinInetLibrary::Slot, 2> present{{{"InternetOpenA", &open}, {"InternetCloseHandle", &close}}};
    EXPECT_TRUE(library.resolve(present));
    EXPECT_NE(open, nullptr);
    EXPECT_NE(close, nullptr);
}

} // namespace
} // namespace lumox
