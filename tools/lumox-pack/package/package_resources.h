// The resource types a package occupies; the tool replaces them whole in the player it copies.
#pragma once

namespace lumox::pack {

inline constexpr const char* kPackageType = "KAVREL";  // ID CS ST ML BK FP RG
inline constexpr const char* kModuleType = "LUMOX";    // compiled script modules
inline constexpr const char* kMenuType = "MENUS";      // menu trees
inline constexpr const char* kSupportType = "SUPPORT"; // placeholders the player never reads

} // namespace lumox::pack
