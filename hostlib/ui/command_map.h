// The command map of the script menus: 16-bit menu command ids, each naming the script command
// its item raises. A name's first id comes from its name hash; colliding names step through the
// hashed range, and when that is full the sequential range is used. Every added item gets an id
// of its own, even for a name added before. Portable: the icons live beside it in the win32 side.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::ui {

inline constexpr std::uint16_t kFirstHashedCommand = 47000;
inline constexpr std::uint16_t kHashedCommandStep = 191;
inline constexpr std::uint16_t kHashedCommandBound = 53999;  // hashed ids lie below it
inline constexpr std::uint16_t kFirstSequentialCommand = 54000;
inline constexpr std::uint16_t kLastSequentialCommand = 56998;

// The first id a name is offered: 47000 + hash mod 191.
std::uint16_t FirstCommandCandidate(std::string_view name);

class CommandMap {
public:
    // A new id for `name`; none when every id is taken.
    std::optional<std::uint16_t> add(std::string_view name);
    // The name of an id; null when the id is not mapped.
    const std::string* nameOf(std::uint16_t id) const;
    bool contains(std::uint16_t id) const { return names_.count(id) != 0; }
    void remove(std::uint16_t id) { names_.erase(id); }
    std::size_t size() const { return names_.size(); }

private:
    std::map<std::uint16_t, std::string> names_;
};

} // namespace lumox::ui
