/*
 * Describes the dispatch members in one constant table and finds them by id or by name with a
 * linear search. Both searches return a pointer into the table, valid as long as the DLL is loaded
 * and not to be freed, or null for an unknown member. The type letters of a row become VARIANT
 * types through VariantTypeOf.
 */
#include "standin/ocx/member_table.h"

#include <cwchar>
#include <iterator>

namespace lumox::standin {

namespace {

// These helpers fill in the kind and the fields a row doesn't use; a property has no argument
// letters. They store bare pointers, so names and argument lists must be string literals.
constexpr Member P(DISPID id, const wchar_t* name, char type) { return {id, name, Member::Property, "", type}; }
constexpr Member R(DISPID id, const wchar_t* name, char type) { return {id, name, Member::ReadOnly, "", type}; }
// Without a result letter the method returns nothing: TGotoFrame with "sl" takes a text, then an
// integer, and has no result.
constexpr Member M(DISPID id, const wchar_t* name, const char* arguments, char result = '\0') {
    return {id, name, Member::Method, arguments, result};
}

// Ids and names must stay unique, because the searches stop at the first match; the order of the
// rows is otherwise free.
constexpr Member kMembers[] = {
    R(-525, L"ReadyState", 'l'),
    P(102, L"Movie", 's'),
    P(105, L"Quality", 'l'),
    P(106, L"Loop", 'b'),
    P(107, L"FrameNum", 'l'),
    M(109, L"SetZoomRect", "llll"),
    M(112, L"Play", ""),
    M(113, L"Stop", ""),
    M(114, L"Back", ""),
    M(115, L"Forward", ""),
    M(116, L"Rewind", ""),
    M(118, L"Zoom", "l"),
    M(119, L"Pan", "lll"),
    P(120, L"ScaleMode", 'l'),
    P(121, L"AlignMode", 'l'),
    P(123, L"BackgroundColor", 'l'),
    R(124, L"TotalFrames", 'l'),
    P(125, L"Playing", 'b'),
    M(126, L"StopPlay", ""),
    M(127, L"GotoFrame", "l"),
    M(128, L"CurrentFrame", "", 'l'),
    M(129, L"IsPlaying", "", 'b'),
    M(130, L"PercentLoaded", "", 'l'),
    M(131, L"FrameLoaded", "l", 'b'),
    M(132, L"FlashVersion", "", 'l'),
    P(133, L"WMode", 's'),
    P(134, L"SAlign", 's'),
    P(135, L"Menu", 'b'),
    P(136, L"Base", 's'),
    P(137, L"Scale", 's'),
    P(138, L"DeviceFont", 'b'),
    P(139, L"EmbedMovie", 'b'),
    P(140, L"BGColor", 's'),
    P(141, L"Quality2", 's'),
    M(142, L"LoadMovie", "ls"),
    M(143, L"TGotoFrame", "sl"),
    M(144, L"TGotoLabel", "ss"),
    M(145, L"TCurrentFrame", "s", 'l'),
    M(146, L"TCurrentLabel", "s", 's'),
    M(147, L"TPlay", "s"),
    M(148, L"TStopPlay", "s"),
    M(151, L"SetVariable", "ss"),
    M(152, L"GetVariable", "s", 's'),
    M(153, L"TSetProperty", "sls"),
    M(154, L"TGetProperty", "sl", 's'),
    M(155, L"TCallFrame", "sl"),
    M(156, L"TCallLabel", "ss"),
    M(157, L"TSetPropertyNum", "sld"),
    M(158, L"TGetPropertyNum", "sl", 'd'),
    P(159, L"SWRemote", 's'),
    P(170, L"FlashVars", 's'),
    M(198, L"CallFunction", "s", 's'),
    M(199, L"SetReturnValue", "s"),
};

} // namespace

const Member* FindMember(DISPID id) {
    for (const Member& m : kMembers)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Case is ignored, so "wmode" finds WMode with id 133. A null name matches nothing.
const Member* FindMember(const wchar_t* name) {
    for (const Member& m : kMembers)
        if (name && _wcsicmp(m.name, name) == 0)
            return &m;
    return nullptr;
}

// Gives ValueFromVariant its target type. '\0', the mark for no result, becomes VT_EMPTY.
VARTYPE VariantTypeOf(char type) {
    switch (type) {
    case 's': return VT_BSTR;
    case 'l': return VT_I4;
    case 'b': return VT_BOOL;
    case 'd': return VT_R8;
    default: return VT_EMPTY;
    }
}

} // namespace lumox::standin
