// The filter members of Image instances (mirror ... crop): each answers true when done, false
// (and no change) when the image's format or the arguments do not allow it.
#pragma once

#include "engine/binding/class_binding.h"

#include <span>

namespace lumox {

std::span<const Member> ImageFilterMembers();

} // namespace lumox
