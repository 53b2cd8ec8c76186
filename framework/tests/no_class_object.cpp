// A DLL without DllGetClassObject, for the test that such a control file fails cleanly.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI LumoxNotAControl() { return 1; }
