// Class, interface and dispatch ids the stand-in answers to.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace lumox::standin {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}: the control class.
inline constexpr CLSID kControlClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6C-...}: the control's dispatch interface; only its IDispatch part is offered.
inline constexpr IID kControlInterface = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6D-...}: the events interface (a dispinterface).
inline constexpr IID kEventsInterface = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

inline constexpr DISPID kEventFsCommand = 150;
inline constexpr DISPID kEventFlashCall = 197;

} // namespace lumox::standin
