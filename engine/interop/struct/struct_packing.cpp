/*
 * Holds the packing value and replaces it only after the validity check, so readers get 8 or the
 * last accepted value.
 */
#include "engine/interop/struct/struct_packing.h"

namespace lumox::interop {

namespace {
std::int64_t currentPacking = kDefaultPacking;
}

bool isValidPacking(std::int64_t packing) {
    if (packing <= 0) return false;
    // 24 passes, 12 does not.
    return packing == 1 || packing == 2 || packing == 4 || packing % 8 == 0;
}

std::int64_t structPacking() { return currentPacking; }

bool setStructPacking(std::int64_t packing) {
    if (!isValidPacking(packing)) return false;
    currentPacking = packing;
    return true;
}

} // namespace lumox::interop
