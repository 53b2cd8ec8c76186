#include "hostlib/ui/command_map.h"

#include "engine/name_hash.h"

namespace lumox::ui {

std::uint16_t FirstCommandCandidate(std::string_view name) {
    return static_cast<std::uint16_t>(kFirstHashedCommand + NameHash(name) % kHashedCommandStep);
}

std::optional<std::uint16_t> CommandMap::add(std::string_view name) {
    std::optional<std::uint16_t> id;
    for (unsigned candidate = FirstCommandCandidate(name); candidate < kHashedCommandBound;
         candidate += kHashedCommandStep) {
        if (!contains(static_cast<std::uint16_t>(candidate))) {
            id = static_cast<std::uint16_t>(candidate);
            break;
        }
    }
    for (unsigned candidate = kFirstSequentialCommand; !id && candidate <= kLastSequentialCommand; ++candidate) {
        if (!contains(static_cast<std::uint16_t>(candidate))) id = static_cast<std::uint16_t>(candidate);
    }
    if (id) names_.emplace(*id, std::string(name));
    return id;
}

const std::string* CommandMap::nameOf(std::uint16_t id) const {
    const auto found = names_.find(id);
    return found != names_.end() ? &found->second : nullptr;
}

} // namespace lumox::ui
