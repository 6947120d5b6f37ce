/*
 * Forwards each exported xn function to a function pointer that the host installs with
 * setOpenNiFunctions. While a pointer is missing, the call returns OC_XN_STATUS_NOT_LOADED, null
 * or 0, or does nothing.
 */
#include "oculane/openni.h"

#include <mutex>

namespace oc {
namespace {

std::mutex g_mutex;
// Empty until setOpenNiFunctions replaces the whole table, always under g_mutex.
OpenNiFunctions g_functions;

// Returns a copy made under the lock, so the forwarded call runs without holding the mutex, and a
// concurrent install cannot change a call already under way.
OpenNiFunctions installedFunctions() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_functions;
}

}  // namespace

void setOpenNiFunctions(const OpenNiFunctions& functions) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_functions = functions;
}

}  // namespace oc

OcXnStatus xnGetVersion(void* version) {
    auto function = oc::installedFunctions().getVersion;
    return function != nullptr ? function(version) : OC_XN_STATUS_NOT_LOADED;
}

OcXnStatus xnCreateIRGenerator(void* context, void* generator, void* query, void* errors) {
    auto function = oc::installedFunctions().createIRGenerator;
    return function != nullptr ? function(context, generator, query, errors) : OC_XN_STATUS_NOT_LOADED;
}

const unsigned short* xnGetIRMap(void* generator) {
    auto function = oc::installedFunctions().getIRMap;
    return function != nullptr ? function(generator) : nullptr;
}

void xnGetIRMetaData(void* generator, void* metaData) {
    auto function = oc::installedFunctions().getIRMetaData;
    if (function != nullptr) function(generator, metaData);
}

// A missing function reads as "not supported".
int xnIsCapabilitySupported(void* node, const char* capability) {
    auto function = oc::installedFunctions().isCapabilitySupported;
    return function != nullptr ? function(node, capability) : 0;
}

OcXnStatus xnSetMirror(void* node, int mirror) {
    auto function = oc::installedFunctions().setMirror;
    return function != nullptr ? function(node, mirror) : OC_XN_STATUS_NOT_LOADED;
}
