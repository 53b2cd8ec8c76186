// The script class DataFile: saves named global variables into an INI file and loads them back,
// plainly or enciphered under the package key. The class object is the only object. Win32 only:
// the file is written and read with the Windows profile functions.
#pragma once

#include <string_view>

namespace lumox {

struct Engine;

void RegisterDataFileClass(Engine& engine);

// Whether deciphered bytes can be a profile file DataFile wrote: text without control bytes
// other than tab, CR and LF, starting (after white space) with a section. A wrong key gives
// bytes that fail this, so loadAndDec restores nothing instead of reading noise.
bool LooksLikeProfileText(std::string_view bytes);

} // namespace lumox
