// The stand-in's log: one line per event, fields separated by tabs, in UTF-8, no time stamps, so
// that tests compare logs as text. Inside a field a tab is written "\t", a line feed "\n", a
// carriage return "\r" and a backslash "\\". The first field names the event:
//
//   Create        module-path                   a control was created from that file
//   Put           property  value               a property was written
//   Call          method  argument ...          a method was called; also the container's calls
//                                               SetClientSite (site|null), InPlaceDeactivate,
//                                               Advise and Unadvise (cookie), the ambient
//                                               properties read at activation (Ambient name
//                                               value) and menu commands (Command id)
//   FSCommand     command  argument             the FSCommand event is about to be fired
//   FlashCall     request                       the FlashCall event is about to be fired
//   Return        text                          what SetReturnValue gave during that FlashCall
//                                               (empty when it was not called)
//   Kept          name  text                    a "call =NAME" step kept that answer under NAME
//   Calls         count  milliseconds  text     a "calls" step fired its FlashCalls (each one
//                                               unlogged) in that time (3 decimals); text: the
//                                               last SetReturnValue
//   CallFunction  request                       the container called CallFunction
//   Reply         xml                           CallFunction's answer
//   Bag           name  value | name  error 0x… IPersistPropertyBag::Load read that name from the
//                                               container's bag (Movie, Src, FlashVars), or failed
//   SetVariable   name  value                   the container wrote a movie variable
//   GetVariable   name  value                   the container read a movie variable
//   Draw          left  top  right  bottom      IViewObject::Draw
//   Close                                       the container closed the control
//   Input         message  x  y | message  key  a mouse or key message reached the control window
//                                               (LButtonDown, MouseMove, RButtonUp, KeyDown,
//                                               Char, SysKeyUp, ...; mouse in client pixels,
//                                               keys as the virtual-key or character code)
//   OwnMenu                                     where the real control shows its own menu
//                                               (a right button release reached the window)
//   ContextMenu                                 the window received WM_CONTEXTMENU
//   Paint                                       the window received WM_PAINT
//   Log           text                          a scenario "log" step, or a note (skipped action)
//   Error         text                          something failed; the text says what (a member a
//                                               "fail" step named: "NAME fails (scenario)")
//
// Integers are written in decimal, booleans as "true" and "false".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::standin {

std::string EscapeLogField(std::string_view field);

// The fields joined by tabs, each escaped, with the final line feed.
std::string FormatLogLine(const std::vector<std::string>& fields);

} // namespace lumox::standin
