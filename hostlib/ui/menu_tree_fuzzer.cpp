// Feeds arbitrary bytes to the menu tree reader; a tree it accepts must come back the same from
// the writer and the reader.
#include "hostlib/ui/menu_tree.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = lumox::ui::ReadMenuTree({data, size});
    if (!first.tree) return 0;
    const auto bytes = lumox::ui::WriteMenuTree(*first.tree);
    const auto second = lumox::ui::ReadMenuTree(bytes);
    if (!second.tree || !(*second.tree == *first.tree)) std::abort();
    return 0;
}
