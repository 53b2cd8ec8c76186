// A DLL that imports LoadRegTypeLib from oleaut32.dll by ordinal (162) only, for the
// import-redirect test; it passes its arguments on unchanged.
#include <windows.h>
#include <oleauto.h>

extern "C" __declspec(dllexport) HRESULT WINAPI CallLoadRegTypeLib(REFGUID library, WORD major, WORD minor,
                                                                    LCID locale, ITypeLib** loaded) {
    return LoadRegTypeLib(library, major, minor, locale, loaded);
}
