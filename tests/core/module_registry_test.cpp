// The created-module registry and oc_cleanup.
#include "core/frame_fixtures.h"
#include "core/module_registry.h"

namespace oc::testing {
namespace {

// The order of release and destroy calls across all LoggingModules, cleared at the start of the
// test.
std::vector<std::string> g_events;

class LoggingModule : public virtual ModuleCore {
public:
    explicit LoggingModule(int id) : id_(id) {}
    ~LoggingModule() override { g_events.push_back("destroy " + std::to_string(id_)); }
    void release() override { g_events.push_back("release " + std::to_string(id_)); }

private:
    int id_;
};

using ModuleRegistryTest = FrameTest;

// Registration hands the modules to the registry: oc_cleanup calls release and then destroys each
// one, newest first, empties the registry and frees the execution frame's buffers.
TEST_F(ModuleRegistryTest, CleanupReleasesAndDestroysModulesLastFirst) {
    g_events.clear();
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(registerModule(new LoggingModule(id), id + 100));
    EXPECT_EQ(registeredModuleCount(), 3);
    EXPECT_FALSE(registerModule(nullptr, 1));
    Pixels pixels = patternImage(4, 4);
    unsigned char* image = pixels.data();
    int width = 4, height = 4;
    InvertModule module;
    // One frame runs first so that there are frame buffers for cleanup to free; the cast passes
    // the ModuleCore part as the handle.
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    ASSERT_GT(executionFrame().counter, 0u);

    oc_cleanup();

    const std::vector<std::string> expected = {"release 3", "destroy 3", "release 2", "destroy 2",
                                               "release 1", "destroy 1"};
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(registeredModuleCount(), 0);
    EXPECT_EQ(executionFrame().counter, 0u);
    EXPECT_EQ(executionFrame().capacity, 0u);
    EXPECT_EQ(executionFrame().ownImage, nullptr);
    EXPECT_EQ(executionFrame().wide, nullptr);
    EXPECT_EQ(executionFrame().auxiliary, nullptr);

    // The library stays usable after a cleanup.
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    // The second execute reaches the module and starts a fresh frame, with counter 1 and the
    // minimum capacity.
    EXPECT_EQ(module.calls.size(), 2u);
    EXPECT_EQ(executionFrame().counter, 1u);
    EXPECT_EQ(executionFrame().capacity, kMinimumFrameBytes);
}

}  // namespace
}  // namespace oc::testing
