// The display name of the Windows version ("Microsoft Windows XP Professional Service Pack 3
// (Build 2600)"), made from a record of the facts the system reports. Portable: the facts are
// read by the system calls (system_calls.h) and the text is a plain function of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::system {

// dwPlatformId
constexpr std::uint32_t kPlatformWin32s = 0;
constexpr std::uint32_t kPlatformWindows = 1;  // the 95 family
constexpr std::uint32_t kPlatformNt = 2;

// wProductType
constexpr std::uint8_t kProductWorkstation = 1;
constexpr std::uint8_t kProductDomainController = 2;
constexpr std::uint8_t kProductServer = 3;

// wSuiteMask bits
constexpr std::uint16_t kSuiteEnterprise = 0x2;
constexpr std::uint16_t kSuiteDatacenter = 0x80;
constexpr std::uint16_t kSuitePersonal = 0x200;
constexpr std::uint16_t kSuiteBlade = 0x400;

enum class Architecture : std::uint8_t { X86, X64, Itanium, Other };

struct VersionFacts {
    std::uint32_t platformId = kPlatformNt;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack;           // szCSDVersion
    // The OSVERSIONINFOEXA fields; without them (only the plain form could be read) the
    // product type comes from the "ProductType" registry value instead.
    bool extended = true;
    std::uint8_t productType = kProductWorkstation;
    std::uint16_t suiteMask = 0;
    Architecture architecture = Architecture::X86;  // of the machine, not of this process
    bool serverR2 = false;                          // GetSystemMetrics(SM_SERVERR2) != 0
    // HKLM "SYSTEM\CurrentControlSet\Control\ProductOptions" "ProductType"; none when it cannot
    // be read (only asked for without the extended fields).
    std::optional<std::string> productOptions;
    bool hasQ246009 = false;  // the NT 4.0 "Service Pack 6a" hotfix key exists
};

// The name, at most 1023 characters; none when the product type is needed from the registry
// and could not be read.
std::optional<std::string> WindowsVersionName(const VersionFacts& facts);

} // namespace lumox::system
