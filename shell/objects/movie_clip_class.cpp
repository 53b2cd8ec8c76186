#include "shell/objects/movie_clip_class.h"

#include "engine/binding/class_binding.h"
#include "engine/symbols/symbol_table.h"
#include "shell/objects/bound_variables.h"
#include "shell/objects/flash_player_class.h"
#include "shell/objects/movie_values.h"

#include <new>

namespace lumox::objects {
namespace {

struct MovieClip {
    std::u16string path;
};

int Property(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    auto* clip = static_cast<MovieClip*>(instance);
    BindingTables* tables = FlashPlayerBindings(engine);
    if (clip == nullptr || tables == nullptr) return 0;
    const std::u16string name = clip->path + u'.' + WideText(SymbolName(engine, id));
    return BoundNameProperty(engine, *tables, name, mode, cell, false);
}

void Destroy(NativeClass*, void* instance) { delete static_cast<MovieClip*>(instance); }

constexpr ClassDefinition kMovieClip{
    .name = "MovieClip",
    .text = "[object MovieClip]",
    .members = {},
    .use = ClassObjectUse::None,
    .destroy = Destroy,
    .dynamicProperty = Property,
};

} // namespace

void RegisterMovieClipClass(Engine& engine) { BindClass(engine, kMovieClip); }

Value NewMovieClip(Engine& engine, const std::u16string& path) {
    auto* clip = new (std::nothrow) MovieClip{path};
    if (clip == nullptr) return Value::Null();
    return WrapNew(engine, kMovieClip, clip);
}

} // namespace lumox::objects
