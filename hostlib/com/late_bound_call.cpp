#include "hostlib/com/late_bound_call.h"

#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/symbols/symbol_table.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/variant_conversion.h"

#include <utility>
#include <vector>

namespace lumox {
namespace {

using framework::Variant;

std::u16string Wide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

CallOutcome Failed(HRESULT hr, std::u16string text) {
    CallOutcome outcome;
    outcome.hr = hr;
    outcome.error = std::move(text);
    return outcome;
}

WORD Flags(CallKind kind) {
    switch (kind) {
    case CallKind::Method: return DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    case CallKind::Get: return DISPATCH_PROPERTYGET;
    case CallKind::Put: return DISPATCH_PROPERTYPUT;
    }
    return DISPATCH_METHOD;
}

} // namespace

HRESULT MemberId(IDispatch* object, std::u16string_view name, DISPID& id) {
    std::wstring text(name.begin(), name.end());
    LPOLESTR names[1] = {text.data()};
    id = DISPID_UNKNOWN;
    return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
}

CallOutcome CallMember(Engine& engine, IDispatch* object, std::u16string_view name, CallKind kind,
                       std::span<const Value> arguments) {
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = MemberId(object, name, id);
    if (FAILED(hr)) return Failed(hr, Wide(HresultText(hr)));
    return CallMemberId(engine, object, id, kind, arguments);
}

CallOutcome CallMemberId(Engine& engine, IDispatch* object, DISPID id, CallKind kind, std::span<const Value> arguments,
                         Variant* raw) {
    if (kind == CallKind::Put && arguments.empty()) {
        return Failed(DISP_E_BADPARAMCOUNT, u"a property store needs a value");
    }
    // The object is held for the call: a call that pumps messages may run a script that drops
    // the script's own reference.
    const framework::ComPtr<IDispatch> held(object);
    const SymbolId valueId = Intern(engine, "value");

    // `values[i]` holds argument i; a by-reference argument's VARIANT is lent to the object.
    std::vector<Variant> values(arguments.size());
    std::vector<VARIANT> reversed(arguments.size());
    const auto byReference = [&](std::size_t i) { return kind == CallKind::Method && arguments[i].tag == TAG_OBJECT; };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Value& argument = arguments[i];
        Value passed = argument;
        if (byReference(i)) ObjectGet(engine, argument.as.object, valueId, passed);
        std::u16string error;
        if (!ValueToVariant(engine, passed, values[i], error)) return Failed(E_INVALIDARG, error);
        VARIANT& slot = reversed[arguments.size() - 1 - i];
        if (byReference(i)) {
            slot.vt = VT_BYREF | VT_VARIANT;
            // The object may store into it; `values` owns what it leaves there.
            slot.pvarVal = const_cast<VARIANT*>(&values[i].get());
        } else {
            slot = values[i].get();  // lent: Invoke does not take arguments over
        }
    }
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    if (kind == CallKind::Put) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    AutomationException exception;
    UINT argumentError = 0;
    Variant result;
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, Flags(kind), &params,
                                      kind == CallKind::Put ? nullptr : result.put(), exception.get(),
                                      &argumentError);
    if (FAILED(hr)) {
        result.put();  // an object may leave a half-made result behind
        return Failed(hr, Wide(hr == DISP_E_EXCEPTION ? exception.text() : HresultText(hr)));
    }
    CallOutcome outcome;
    outcome.ok = true;
    outcome.hr = hr;
    if (raw != nullptr) *raw = std::move(result);
    else outcome.result = VariantToValue(engine, result.get());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (byReference(i)) {
            ObjectPut(engine, arguments[i].as.object, valueId, VariantToValue(engine, values[i].get()));
        }
    }
    return outcome;
}

} // namespace lumox
