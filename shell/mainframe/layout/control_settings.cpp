/*
 * Maps a stored scale mode by exact value, not by bits: a combination such as 0x3 gives none.
 */
#include "shell/mainframe/layout/control_settings.h"

#include "shell/mainframe/layout/mask_transform.h"

namespace lumox::mainframe {

std::optional<int> controlScaleMode(std::uint32_t scaleMode) {
    switch (scaleMode) {
    case 0x1: return kShowAll;
    case 0x2: return kNoBorder;
    case 0x100: return kExactFit;
    case 0x10: return kNoScale;
    default: return std::nullopt;
    }
}

} // namespace lumox::mainframe
