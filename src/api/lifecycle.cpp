// Shutdown and the image capture entry points.
#include "api/host.h"
#include "core/frame.h"
#include "core/module_registry.h"
#include "oculane/oculane.h"

// Stored images (the source and the marked images) outlive this: they live for the process.
void oc_cleanup() {
    oc::destroyAllModules();
    oc::forgetProcessResults();
    oc::releaseFrameBuffers();
    oc::releaseRegionBackup();
    oc::executionFrame().counter = 0;
}

// Kept for hosts that call them; capture goes through the camera modules.
int oc_startImageCapture(const char*, int*, int*, int, unsigned char*) { return 0; }

int oc_stopImageCapture(int) { return 0; }

int oc_getImageCapture(int, unsigned char*, int, int) { return 0; }
