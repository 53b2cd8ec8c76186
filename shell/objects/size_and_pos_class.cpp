// SizeAndPos: the window's size and position settings, re-applied for the current movie.
#include "engine/binding/class_binding.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"

#include <array>

namespace lumox::objects {
namespace {

using package::SettingsRecord;

// Equals $SSCUSTOMIZED in kConstants, so a script that reads windowSize after setCustomSize can
// compare it with that name; the two must change together.
constexpr std::uint32_t kCustomSize = 3;
// One past the last $AS constant (8), so scripts have no name for it; they reach it through the
// custom position methods.
constexpr std::uint32_t kCustomPosition = 9;

// A value that is no integer changes neither the record nor the window. An integer is narrowed to
// 32 bits and stored without a range check, and the window is then fitted to the new setting at
// once.
template <std::uint32_t SettingsRecord::*F>
void SetAndResize(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_INTEGER) return;
    s->*F = static_cast<std::uint32_t>(c.cell.as.integer);
    ReapplySizeAndShape();
}

void KeepRatio(PropertyCall& c) {
    if (const SettingsRecord* s = WritableSettings()) c.cell = Value::Boolean(s->keepRatio != 0);
}
// FlagOf gives no value for a cell it doesn't take as a flag, and the old setting then stays.
// Unlike the size and position setters, this one changes the record without fitting the window
// again.
void SetKeepRatio(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    const std::optional<bool> on = FlagOf(c.cell);
    if (s != nullptr && on) s->keepRatio = *on ? 1 : 0;
}

// The 16-bit fields keep the low 16 bits.
std::uint16_t Field16(std::int64_t value) { return static_cast<std::uint16_t>(value); }

// Every argument must be an integer, and there must be exactly `N` of them.
template <std::size_t N>
std::optional<std::array<std::int64_t, N>> Integers(MethodCall& c) {
    if (c.count() != static_cast<std::int64_t>(N)) return std::nullopt;
    std::array<std::int64_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        // Script arguments count from 1, the array from 0.
        const auto value = c.integer(static_cast<std::int64_t>(i) + 1);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// The arguments are checked before the first write, so a bad call can't leave the mode changed
// with the old numbers. The mode is set with the sizes because width and height are the custom
// mode's numbers. A width of 65856 is kept as 320 (65856 - 65536).
void SetCustomSize(MethodCall& c) {
    SettingsRecord* s = WritableSettings();
    const auto v = Integers<2>(c);
    if (s == nullptr || !v) return;
    s->windowSize = kCustomSize;
    s->width = Field16((*v)[0]);
    s->height = Field16((*v)[1]);
    ReapplySizeAndShape();
}

void SetCustomPos(MethodCall& c) {
    SettingsRecord* s = WritableSettings();
    const auto v = Integers<2>(c);
    if (s == nullptr || !v) return;
    s->position = kCustomPosition;
    s->x = Field16((*v)[0]);
    s->y = Field16((*v)[1]);
    ReapplySizeAndShape();
}

// Takes x, y, width, height in that order. All six fields are written before the single re-apply,
// so the window goes straight to its final rectangle: (100, 50, 320, 240) ends at right 420 and
// bottom 290.
void SetCustomSizeAndPos(MethodCall& c) {
    SettingsRecord* s = WritableSettings();
    const auto v = Integers<4>(c);
    if (s == nullptr || !v) return;
    s->position = kCustomPosition;
    s->x = Field16((*v)[0]);
    s->y = Field16((*v)[1]);
    s->windowSize = kCustomSize;
    s->width = Field16((*v)[2]);
    s->height = Field16((*v)[3]);
    ReapplySizeAndShape();
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("windowSize", GetField<std::uint32_t, &SettingsRecord::windowSize>, SetAndResize<&SettingsRecord::windowSize>, kClass),
    Property("pos", GetField<std::uint32_t, &SettingsRecord::position>, SetAndResize<&SettingsRecord::position>, kClass),
    Property("bKeepRatio", KeepRatio, SetKeepRatio, kClass),
    Method("setCustomSize", SetCustomSize, kClass),
    Method("setCustomPos", SetCustomPos, kClass),
    Method("setCustomSizeAndPos", SetCustomSizeAndPos, kClass),
};

// The $SS names are values for windowSize and the $AS names for pos; the two sets overlap in
// number and aren't interchangeable. The $AS values count a three by three grid row by row, so
// bottom right is 2 * 3 + 2 = 8.
constexpr std::array<GlobalConstant, 14> kConstants{{
    {"$SSDEFAULT", 0}, {"$SSFULLSCREEN", 1}, {"$SSMAXIMIZED", 2}, {"$SSCUSTOMIZED", 3}, {"$SSPERCENT", 4},
    {"$ASTOPLEFT", 0}, {"$ASTOPCENTER", 1}, {"$ASTOPRIGHT", 2}, {"$ASCENTERLEFT", 3}, {"$ASSCREENCENTER", 4},
    {"$ASCENTERRIGHT", 5}, {"$ASBOTTOMLEFT", 6}, {"$ASBOTTOMCENTER", 7}, {"$ASBOTTOMRIGHT", 8},
}};

constexpr ClassDefinition kSizeAndPos{
    .name = "_SizeAndPos_",
    .text = "[object SizeAndPos]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .constants = kConstants,
};

} // namespace

void RegisterSizeAndPosClass(Engine& engine) { BindClass(engine, kSizeAndPos); }

} // namespace lumox::objects
