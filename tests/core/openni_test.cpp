// The OpenNI forwarders before and after the camera module installs the library's functions.
#include <gtest/gtest.h>

#include "oculane/openni.h"

namespace oc {
namespace {

// The arguments of the last fake called; each fake overwrites every field and sets calls one
// higher, so a call that never reaches a fake leaves calls unchanged.
struct Seen {
    void* first = nullptr;
    void* second = nullptr;
    const char* text = nullptr;
    int number = 0;
    int calls = 0;
} g_seen;

// Returned by fakeIRMap so the test can check that the forwarder hands back the same pointer.
const unsigned short g_irMap[2] = {1, 2};

// The fakes return distinct statuses (0, 42, 7) so each forwarded result can be matched to its
// fake.
OcXnStatus fakeGetVersion(void* version) {
    g_seen = {version, nullptr, nullptr, 0, g_seen.calls + 1};
    return 0;
}
OcXnStatus fakeCreate(void* context, void* generator, void*, void*) {
    g_seen = {context, generator, nullptr, 0, g_seen.calls + 1};
    return 42;
}
const unsigned short* fakeIRMap(void* generator) {
    g_seen = {generator, nullptr, nullptr, 0, g_seen.calls + 1};
    return g_irMap;
}
void fakeMetaData(void* generator, void* metaData) { g_seen = {generator, metaData, nullptr, 0, g_seen.calls + 1}; }
int fakeCapability(void* node, const char* capability) {
    g_seen = {node, nullptr, capability, 0, g_seen.calls + 1};
    return 1;
}
OcXnStatus fakeMirror(void* node, int mirror) {
    g_seen = {node, nullptr, nullptr, mirror, g_seen.calls + 1};
    return 7;
}

TEST(OpenNiForwarders, DoNothingUntilOpenNiIsLoaded) {
    // With an empty function table, the forwarders that return a status give
    // OC_XN_STATUS_NOT_LOADED, the map and capability calls give null and 0, and the metadata call
    // does nothing.
    setOpenNiFunctions({});
    int object = 0;
    EXPECT_EQ(xnGetVersion(&object), OC_XN_STATUS_NOT_LOADED);
    EXPECT_EQ(xnCreateIRGenerator(&object, &object, nullptr, nullptr), OC_XN_STATUS_NOT_LOADED);
    EXPECT_EQ(xnGetIRMap(&object), nullptr);
    xnGetIRMetaData(&object, &object);
    EXPECT_EQ(xnIsCapabilitySupported(&object, "Mirror"), 0);
    EXPECT_EQ(xnSetMirror(&object, 1), OC_XN_STATUS_NOT_LOADED);
}

TEST(OpenNiForwarders, PassArgumentsAndResultsThroughOnceLoaded) {
    OpenNiFunctions functions;
    functions.getVersion = fakeGetVersion;
    functions.createIRGenerator = fakeCreate;
    functions.getIRMap = fakeIRMap;
    functions.getIRMetaData = fakeMetaData;
    functions.isCapabilitySupported = fakeCapability;
    functions.setMirror = fakeMirror;
    setOpenNiFunctions(functions);
    int a = 0, b = 0;
    // Reset so that calls counts only this test's six forwarded calls.
    g_seen = {};

    EXPECT_EQ(xnGetVersion(&a), 0u);
    EXPECT_EQ(g_seen.first, &a);
    EXPECT_EQ(xnCreateIRGenerator(&a, &b, nullptr, nullptr), 42u);
    EXPECT_EQ(g_seen.second, &b);
    EXPECT_EQ(xnGetIRMap(&b), g_irMap);
    EXPECT_EQ(g_seen.first, &b);
    xnGetIRMetaData(&a, &b);
    EXPECT_EQ(g_seen.second, &b);
    EXPECT_EQ(xnIsCapabilitySupported(&a, "Mirror"), 1);
    EXPECT_STREQ(g_seen.text, "Mirror");
    EXPECT_EQ(xnSetMirror(&a, 1), 7u);
    EXPECT_EQ(g_seen.number, 1);
    EXPECT_EQ(g_seen.calls, 6);
    // Once the table is cleared again the call no longer reaches fakeMirror, so calls stays at 6.
    setOpenNiFunctions({});
    EXPECT_EQ(xnSetMirror(&a, 1), OC_XN_STATUS_NOT_LOADED);
    EXPECT_EQ(g_seen.calls, 6);
}

}  // namespace
}  // namespace oc
