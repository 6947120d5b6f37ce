// Loading pipeline program files. The tag-tree reader is not built yet: the call reports that plainly
// and returns 0, a result distinct from the loader's own 1, -1 and -2.
#include <oculane/oculane.h>

#include "platform/report.h"

int oc_loadRuzeDazi(const char* path) {
    oc::reportError("Cannot load the program \"%s\": loading program files is not built yet.",
                    path != nullptr ? path : "");
    return 0;
}
