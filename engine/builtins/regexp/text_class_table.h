// The generated tables behind text_classes.cpp (see text_class_table_gen.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumox::regexp {

// Units first..last share the class bits; units in no run have none. Runs are sorted, disjoint.
struct ClassRun {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t classes;
};

// Units first, first + stride, ... up to last map to unit + delta. Runs are sorted, disjoint.
struct CaseRun {
    std::uint16_t first;
    std::uint16_t last;
    std::int32_t delta;
    std::uint16_t stride;
};

extern const ClassRun kClassRuns[];
extern const std::size_t kClassRunCount;
extern const CaseRun kLowerRuns[];
extern const std::size_t kLowerRunCount;
extern const CaseRun kUpperRuns[];
extern const std::size_t kUpperRunCount;

} // namespace lumox::regexp
