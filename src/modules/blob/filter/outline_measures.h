// The outlines of the blobs: their boundary positions in tracing order.
#pragma once
#include <cstdint>

namespace oc::blob {

class FilterRun;

class OutlineMeasures {
public:
    // Forgets everything measured: called at the start of every run.
    void invalidate();
};

}  // namespace oc::blob
