// Oculane: the depth-camera entry points under OpenNI's names.
//
// Each forwards its arguments unchanged to the function of the same name in the OpenNI library,
// which the OpenNI camera module loads at run time. Arguments are OpenNI's own objects, passed as
// opaque pointers. Until the library is loaded the forwarders do nothing: the status functions
// return OC_XN_STATUS_NOT_LOADED, xnGetIRMap returns null and xnIsCapabilitySupported returns 0.
#ifndef OCULANE_OPENNI_H
#define OCULANE_OPENNI_H

#include "oculane/oculane.h"

typedef unsigned int OcXnStatus;  // 0 on success, as OpenNI reports it
#define OC_XN_STATUS_NOT_LOADED 1u

extern "C" {
OC_API OcXnStatus xnGetVersion(void* version);
OC_API OcXnStatus xnCreateIRGenerator(void* context, void* generator, void* query, void* errors);
OC_API const unsigned short* xnGetIRMap(void* generator);
OC_API void xnGetIRMetaData(void* generator, void* metaData);
OC_API int xnIsCapabilitySupported(void* node, const char* capability);
OC_API OcXnStatus xnSetMirror(void* node, int mirror);
}

#if defined(OCULANE_BUILDING)
namespace oc {

// The OpenNI functions behind the forwarders (inside the library only).
struct OpenNiFunctions {
    OcXnStatus (*getVersion)(void* version) = nullptr;
    OcXnStatus (*createIRGenerator)(void* context, void* generator, void* query, void* errors) = nullptr;
    const unsigned short* (*getIRMap)(void* generator) = nullptr;
    void (*getIRMetaData)(void* generator, void* metaData) = nullptr;
    int (*isCapabilitySupported)(void* node, const char* capability) = nullptr;
    OcXnStatus (*setMirror)(void* node, int mirror) = nullptr;
};

// The camera module installs the functions after loading OpenNI, and installs an empty set
// before unloading it. A function left null keeps its forwarder doing nothing.
void setOpenNiFunctions(const OpenNiFunctions& functions);

}  // namespace oc
#endif

#endif
