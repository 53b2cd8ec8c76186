#include "shell/app/class_inventory_file.h"

#include "engine/binding/class_inventory.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"

#include <cstdio>

namespace lumox::app {

bool writeClassInventory(ScriptContext& context, const std::string& path) {
    const std::string json = InventoryJson(ClassInventory(*context.engine));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(json.data(), 1, json.size(), file) == json.size();
    return std::fclose(file) == 0 && written;
}

} // namespace lumox::app
