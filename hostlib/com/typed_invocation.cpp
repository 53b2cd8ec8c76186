/*
 * Finds a member in an object's type information and calls it with arguments converted to the
 * types its declaration names. FindTypedMember pairs the type info with the member's entry in the
 * cache, and CallTyped uses that entry to pick the FUNCDESC for a read, call or store. It then
 * matches script arguments to parameters, lets Resolve work out each parameter's type and
 * ConvertAs make the VARIANT, and passes them to IDispatch::Invoke in reverse order. Where no
 * FUNCDESC fits the use, the call goes late-bound through CallMemberId. Results and by-reference
 * values are turned back into script values only after Invoke has succeeded.
 */
#include "hostlib/com/typed_invocation.h"

#include "engine/builtins/date/date_class.h"
#include "engine/conversions/conversions.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/com/variant.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/ole_date.h"
#include "hostlib/com/type_descriptions.h"
#include "hostlib/com/variant_conversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumox {
namespace {

using framework::ComPtr;
using framework::Variant;

// Stands both for a parameter declared as VARIANT and for a type that Resolve does not handle;
// either way the argument passes as ValueToVariant makes it.
constexpr VARTYPE kGeneric = VT_VARIANT;
// Pointers count towards this limit as well as aliases, since both recurse with depth + 1. Depths
// 0 to 8 are resolved; anything deeper gets the generic conversion, which also ends a chain of
// aliases that leads back to itself.
constexpr int kMaxAliasDepth = 8;

// wchar_t is 16 bits wide on Windows, so the UTF-16 units carry over one for one.
std::u16string Wide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// Leaves `ok` at its default; in this file only the success path of CallTyped sets it.
CallOutcome Failed(HRESULT hr, std::u16string text) {
    CallOutcome outcome;
    outcome.hr = hr;
    outcome.error = std::move(text);
    return outcome;
}

struct ParameterType {
    VARTYPE type = kGeneric;  // the value's type, VT_BYREF or'ed in when passed by reference
    // True only while the type is the interface itself, not yet behind a pointer. Resolve clears
    // it for the first `*`, which is how the next `*` is known to be a reference.
    bool isInterface = false;
};

// The type an argument is passed as, from its declaration.
ParameterType Resolve(ITypeInfo* info, const TYPEDESC& description, int depth = 0) {
    if (depth > kMaxAliasDepth) return {};
    switch (description.vt) {
    // Traced: long* gives VT_I4 | VT_BYREF. For a declared interface, IFoo is {VT_DISPATCH, true},
    // IFoo* becomes {VT_DISPATCH, false}, and IFoo** then becomes VT_DISPATCH | VT_BYREF.
    case VT_PTR: {
        if (description.lptdesc == nullptr) return {};
        const ParameterType pointed = Resolve(info, *description.lptdesc, depth + 1);
        // IFoo* passes the interface itself; IFoo** and every other pointer pass a reference.
        if (pointed.isInterface && (pointed.type & VT_BYREF) == 0) return {VT_DISPATCH, false};
        // A VARIANT has only one level of reference, so a pointer to a reference, such as long**,
        // falls back to the generic conversion.
        if ((pointed.type & VT_BYREF) != 0) return {};
        return {static_cast<VARTYPE>(pointed.type | VT_BYREF), false};
    }
    case VT_USERDEFINED: {
        ComPtr<ITypeInfo> referenced;
        if (FAILED(info->GetRefTypeInfo(description.hreftype, referenced.put())) || !referenced) return {};
        const TypeAttributes attributes(referenced.get());
        if (attributes.get() == nullptr) return {};
        switch (attributes.get()->typekind) {
        // The alias's target is resolved against `referenced`, not `info`, because an HREFTYPE has
        // meaning only in the type info that declares it.
        case TKIND_ALIAS: return Resolve(referenced.get(), attributes.get()->tdescAlias, depth + 1);
        case TKIND_ENUM: return {VT_I4, false};
        case TKIND_INTERFACE:
        case TKIND_DISPATCH:
        case TKIND_COCLASS: return {VT_DISPATCH, true};
        default: return {};
        }
    }
    // All three are 32 bits wide and pass as VT_I4 with their bits unchanged: 4294967295 for a
    // VT_UI4 parameter goes out as -1.
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return {VT_I4, false};
    case VT_VOID: return {VT_EMPTY, false};
    // VT_HRESULT occurs in type descriptions but not in a VARIANT; VT_ERROR carries the same
    // 32-bit code.
    case VT_HRESULT: return {VT_ERROR, false};
    case VT_DISPATCH:
    case VT_UNKNOWN: return {VT_DISPATCH, true};
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI8: case VT_R4: case VT_R8:
    case VT_CY: case VT_DATE: case VT_BSTR: case VT_BOOL: case VT_ERROR: case VT_DECIMAL:
        return {description.vt, false};
    default: return {};  // VT_VARIANT, arrays, records: the generic conversion
    }
}

// VT_UI4, VT_INT and VT_UINT need no case here, as Resolve has already turned them into VT_I4.
bool IsInteger(VARTYPE type) {
    switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI8: case VT_ERROR: return true;
    default: return false;
    }
}

// Converts `value` into `out` as `type` (without VT_BYREF). False, with `error`, when the generic
// conversion fails; a value the declared type cannot take stays as the generic conversion made it.
bool ConvertAs(Engine& engine, VARTYPE type, const Value& value, Variant& out, std::u16string& error) {
    VARIANT* raw = nullptr;
    switch (type) {
    case VT_EMPTY: out.put(); return true;
    case VT_BSTR: {
        const Value text = ToString(engine, value);  // may run the script's toString
        const std::u16string wide = StringToWide(text);
        out = Variant(std::wstring_view(reinterpret_cast<const wchar_t*>(wide.data()), wide.size()));
        return true;
    }
    case VT_BOOL: out = Variant(ToBoolean(value)); return true;
    // A value that is no ActiveXObject passes as a null interface pointer. AddRef is needed
    // because `out` releases what it holds.
    case VT_DISPATCH:
        raw = out.put();
        raw->vt = VT_DISPATCH;
        raw->pdispVal = DispatchOf(value);
        if (raw->pdispVal != nullptr) raw->pdispVal->AddRef();
        return true;
    case VT_DATE:
        // A value that is no Date goes on to the general path below, where a number or a text may
        // still be changed into a date.
        if (const auto time = DateTimeValue(engine, value)) {
            raw = out.put();
            raw->vt = VT_DATE;
            raw->date = OleDateFromTimeValue(*time);
            return true;
        }
        break;
    case kGeneric: return ValueToVariant(engine, value, out, error);
    default: break;
    }
    Value number = value;
    // The fraction is cut here because VariantChangeTypeEx would round: 2.9 becomes 2 and -2.9
    // becomes -2, where rounding would give 3 and -3.
    if (IsInteger(type) && value.tag == TAG_DOUBLE) number = Value::Number(std::trunc(value.as.real));
    // The bound lies just under 2^63, about 9.223e18, beyond which the cast to a 64-bit integer is
    // undefined. Larger values and infinities stay doubles.
    if (IsInteger(type) && number.tag == TAG_DOUBLE && std::fabs(number.as.real) < 9.2e18) {
        number = Value::Integer(static_cast<std::int64_t>(number.as.real));
    }
    if (!ValueToVariant(engine, number, out, error)) return false;
    Variant changed;
    // The change goes into a second Variant so that a failure leaves `out` as it was: the text
    // "abc" for a VT_I4 parameter stays a VT_BSTR. The invariant locale makes "1.5" read the same
    // whatever the user's regional settings.
    if (SUCCEEDED(VariantChangeTypeEx(changed.put(), const_cast<VARIANT*>(&out.get()), LOCALE_INVARIANT, 0, type))) {
        out = std::move(changed);
    }
    return true;
}

WORD FlagsOf(INVOKEKIND kind) {
    switch (kind) {
    case INVOKE_PROPERTYGET: return DISPATCH_PROPERTYGET;
    case INVOKE_PROPERTYPUT: return DISPATCH_PROPERTYPUT;
    case INVOKE_PROPERTYPUTREF: return DISPATCH_PROPERTYPUTREF;
    default: return DISPATCH_METHOD;
    }
}

// The declared parameters that are arguments: a last one that only carries the result out is not.
SHORT ArgumentParameters(const FUNCDESC& description) {
    // For a method declared with an [in] key and an [out, retval] result, cParams is 2 and the
    // count returned is 1. Only the last parameter is looked at; an earlier out-parameter remains
    // an argument the script may give.
    SHORT count = description.cParams;
    if (count > 0) {
        const USHORT flags = description.lprgelemdescParam[count - 1].paramdesc.wParamFlags;
        const bool onlyOut = (flags & PARAMFLAG_FOUT) != 0 && (flags & PARAMFLAG_FIN) == 0;
        if ((flags & PARAMFLAG_FRETVAL) != 0 || (onlyOut && description.lprgelemdescParam[count - 1].tdesc.vt == VT_PTR)) {
            --count;
        }
    }
    return count;
}

} // namespace

// The returned TypedMember keeps the type info itself, because the entry's FUNCDESC indexes have
// to be looked up in it later. Its `member` points into `cache` and is valid only as long as that
// is.
std::optional<TypedMember> FindTypedMember(TypeInfoCache& cache, IDispatch* object, std::u16string_view name) {
    UINT count = 0;
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0) return std::nullopt;
    TypedMember typed;
    if (FAILED(object->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, typed.info.put())) || !typed.info) return std::nullopt;
    const MemberTable* table = cache.tableOf(typed.info.get());
    typed.member = table != nullptr ? table->find(name) : nullptr;
    if (typed.member == nullptr) return std::nullopt;
    return typed;
}

// `typed` must come from a successful FindTypedMember, as its member is used unchecked. Arguments
// are in script order, and for a store the last one is the value.
CallOutcome CallTyped(Engine& engine, IDispatch* object, const TypedMember& typed, CallKind kind,
                      std::span<const Value> arguments) {
    const TypeMember& member = *typed.member;
    if (kind == CallKind::Put && arguments.empty()) return Failed(DISP_E_BADPARAMCOUNT, u"a property store needs a value");
    int index = member.callIndex;
    if (kind == CallKind::Put) {
        // An object prefers the put-by-reference form and any other value the put form. Each falls
        // back to the other form, so a number still reaches a property that declares only
        // put-by-reference.
        const bool storesAnObject = DispatchOf(arguments.back()) != nullptr;
        index = storesAnObject && member.putReferenceIndex >= 0 ? member.putReferenceIndex
                : member.putIndex >= 0                          ? member.putIndex
                                                                : member.putReferenceIndex;
    }
    // The type information has no form for this use: the object decides, late-bound.
    if (index < 0) return CallMemberId(engine, object, member.id, kind, arguments);
    const FunctionDescription function(typed.info.get(), static_cast<UINT>(index));
    const FUNCDESC* description = function.get();
    if (description == nullptr) return CallMemberId(engine, object, member.id, kind, arguments);
    if ((description->wFuncFlags & FUNCFLAG_FRESTRICTED) != 0) {
        return Failed(DISP_E_MEMBERNOTFOUND, Wide(HresultText(DISP_E_MEMBERNOTFOUND)));
    }
    const std::size_t declared = static_cast<std::size_t>(std::max<SHORT>(ArgumentParameters(*description), 0));
    const ComPtr<IDispatch> keep(object);  // held for the call, as late-bound calls hold it

    // Collection indexing: the property comes back as an object whose Item takes the integer.
    if (description->invkind == INVOKE_PROPERTYGET && declared == 0 && arguments.size() == 1 &&
        arguments[0].tag == TAG_INTEGER) {
        Variant collection;
        // The property's result is taken as a raw VARIANT in `collection`, so Item can be called
        // on the object directly and the object stays alive during that call.
        CallOutcome read = CallMemberId(engine, object, member.id, CallKind::Get, {}, &collection);
        if (!read.ok) return read;
        if (collection.type() == VT_DISPATCH && collection.get().pdispVal != nullptr) {
            return CallMember(engine, collection.get().pdispVal, u"Item", CallKind::Method, arguments);
        }
        // The property holds no object to index, so its plain value is the result and the integer
        // goes unused.
        read.result = VariantToValue(engine, collection.get());
        return read;
    }

    // Which script argument each declared parameter takes; a store's value is the last one.
    std::vector<const Value*> given(declared, nullptr);
    // With two declared parameters, a store of `v` at `key` gives given[0] = key and given[1] = v.
    // With three, given[1] stays null and passes as missing, while the value still lands last.
    // Surplus indexes are dropped.
    if (kind == CallKind::Put) {
        if (declared > 0) given[declared - 1] = &arguments.back();
        for (std::size_t i = 0; i + 1 < arguments.size() && i + 1 < declared; ++i) given[i] = &arguments[i];
    } else {
        for (std::size_t i = 0; i < declared && i < arguments.size(); ++i) given[i] = &arguments[i];
    }

    const SymbolId valueId = Intern(engine, "value");
    // `values` owns the converted arguments, while `reversed` holds plain VARIANTs that lend or
    // point to them. Both get their full size here, because growing `values` later would move the
    // VARIANTs that by-reference slots point into.
    std::vector<Variant> values(declared);
    std::vector<VARIANT> reversed(declared);
    std::vector<bool> writeBack(declared, false);
    for (std::size_t i = 0; i < declared; ++i) {
        // Invoke expects the arguments last to first: of three parameters, number 0 goes to slot 2
        // and number 2 to slot 0.
        VARIANT& slot = reversed[declared - 1 - i];
        if (given[i] == nullptr) {
            slot.vt = VT_ERROR;
            slot.scode = DISP_E_PARAMNOTFOUND;
            continue;
        }
        const ParameterType parameter = Resolve(typed.info.get(), description->lprgelemdescParam[i].tdesc);
        const bool byReference = (parameter.type & VT_BYREF) != 0;
        const VARTYPE type = static_cast<VARTYPE>(parameter.type & ~VT_BYREF);
        Value passed = *given[i];
        // Only a script object has somewhere to put the result. A plain value given to a
        // by-reference parameter is passed in, and what the call makes of it is dropped.
        if (byReference && passed.tag == TAG_OBJECT) {
            writeBack[i] = true;
            ObjectGet(engine, given[i]->as.object, valueId, passed);
        }
        std::u16string error;
        if (!ConvertAs(engine, type, passed, values[i], error)) return Failed(E_INVALIDARG, error);
        VARIANT& held = const_cast<VARIANT&>(values[i].get());  // `values` owns what the object leaves
        if (!byReference) {
            // A bitwise copy without a reference of its own; clearing the slot as well would free
            // the same text or interface twice.
            slot = held;  // lent: Invoke does not take arguments over
        } else if (type == kGeneric) {
            // The reference is to the whole VARIANT, so the object may store a value of another
            // type in it and no type check is needed.
            slot.vt = VT_BYREF | VT_VARIANT;
            slot.pvarVal = &held;
        } else {
            // The object reads and writes through a bare pointer of the declared type, so a value
            // that ConvertAs could not change must not be passed: "abc" for a long* is still a
            // VT_BSTR here.
            if (held.vt != type) return Failed(DISP_E_TYPEMISMATCH, Wide(HresultText(DISP_E_TYPEMISMATCH)));
            slot.vt = VT_BYREF | type;
            // A DECIMAL takes up the VARIANT from its first byte, while the other values begin
            // together at the union, so the address of llVal serves them all.
            slot.byref = type == VT_DECIMAL ? static_cast<void*>(&held.decVal) : static_cast<void*>(&held.llVal);
        }
    }

    // The flags follow the FUNCDESC and not `kind`, so a property that a script calls like a
    // method is still invoked as a property read.
    const WORD flags = FlagsOf(description->invkind);
    const bool store = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    // Automation requires the stored value to be named DISPID_PROPERTYPUT, for put-by-reference
    // too. Named arguments come first in rgvarg, and the reversal has put the value there.
    if (store) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    AutomationException exception;
    UINT argumentError = 0;
    Variant result;
    const HRESULT hr = object->Invoke(member.id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params,
                                      store ? nullptr : result.put(), exception.get(), &argumentError);
    if (FAILED(hr)) {
        result.put();
        return Failed(hr, Wide(hr == DISP_E_EXCEPTION ? exception.text() : HresultText(hr)));
    }
    CallOutcome outcome;
    outcome.ok = true;
    outcome.hr = hr;
    outcome.result = VariantToValue(engine, result.get());
    // Reached only after success, so a failed call leaves the script's objects as they were. The
    // object wrote into `values` through the slots, so the new values are read from there.
    for (std::size_t i = 0; i < declared; ++i) {
        if (writeBack[i]) ObjectPut(engine, given[i]->as.object, valueId, VariantToValue(engine, values[i].get()));
    }
    return outcome;
}

} // namespace lumox
