// The class's registry entries: HKCR\CLSID\{...} with InprocServer32 (this file, apartment
// threading) and the "Control" key.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace lumox::standin {

HRESULT RegisterControlClass();
HRESULT UnregisterControlClass();

} // namespace lumox::standin
