// The IPropertyNotifySink an ActiveXObject advises while its property notifications are on. It
// hands OnChanged and OnRequestEdit to its owner's callback, guarded (no C++ exception leaves
// it); once detached, or without a callback, both answer S_OK and do nothing.
#pragma once

#include "framework/com/com_ptr.h"

#include <ocidl.h>

#include <functional>

namespace lumox {

class PropertyNotifySink final : public IPropertyNotifySink {
public:
    enum class Notice { Changed, RequestEdit };
    // Answers the HRESULT the sink gives: S_FALSE from a RequestEdit refuses the edit.
    using Callback = std::function<HRESULT(Notice notice, DISPID id)>;

    static framework::ComPtr<PropertyNotifySink> create(Callback callback);
    void detach() { callback_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP OnChanged(DISPID id) override;
    STDMETHODIMP OnRequestEdit(DISPID id) override;

private:
    explicit PropertyNotifySink(Callback callback) : callback_(std::move(callback)) {}
    ~PropertyNotifySink() = default;
    HRESULT deliver(Notice notice, DISPID id);

    LONG references_ = 1;
    Callback callback_;
};

} // namespace lumox
