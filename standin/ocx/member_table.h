// The members of the control's dispatch interface by their published dispatch ids: name, kind,
// argument types and result type. Types are letters: 's' text (BSTR), 'l' integer (VT_I4),
// 'b' boolean, 'd' double; an empty result means none.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace lumox::standin {

struct Member {
    DISPID id;
    const wchar_t* name;
    enum Kind { Property, ReadOnly, Method } kind;
    const char* arguments; // methods: one letter per argument
    char type;             // property type, or method result ('\0': none)
};

const Member* FindMember(DISPID id);
const Member* FindMember(const wchar_t* name); // case-insensitive

VARTYPE VariantTypeOf(char type);

} // namespace lumox::standin
