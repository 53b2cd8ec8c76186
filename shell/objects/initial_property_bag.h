// A read-only property bag over createControl's initial properties: a read of a listed name
// gives its value converted to the variant type asked for, any other name E_INVALIDARG.
#pragma once

#include "framework/com/com_ptr.h"
#include "shell/objects/initial_properties.h"

#include <ocidl.h>

namespace lumox::objects {

framework::ComPtr<IPropertyBag> NewInitialPropertyBag(InitialProperties properties);

} // namespace lumox::objects
