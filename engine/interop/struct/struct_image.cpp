/*
 * Makes the blank image of a layout, with zeroed bytes and one undefined cell per pointer slot.
 */
#include "engine/interop/struct/struct_image.h"

namespace lumox::interop {

StructImage StructImage::zeroed(std::shared_ptr<const StructLayout> layout) {
    StructImage image;
    image.bytes.assign(layout->size, 0);
    image.cells.assign(layout->slotCount, std::monostate{});
    // Moved last, because the sizes above are read through it.
    image.layout = std::move(layout);
    return image;
}

} // namespace lumox::interop
