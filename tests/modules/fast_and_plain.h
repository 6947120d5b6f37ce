// Tests of kernels that have a fast and a plain path run twice: on the paths this processor picks
// ("Picked") and with the plain paths forced ("Plain"), so that one run of the suite holds both to
// the same expected results on any machine. Use TEST_P on a fixture derived from
// OnFastAndPlainPaths and instantiate it with ::testing::Bool() and pathName.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cpu_features.h"

namespace oc::testing {

class OnFastAndPlainPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) plain_.emplace();
    }
    void TearDown() override { plain_.reset(); }

private:
    std::optional<ForcePlainPaths> plain_;
};

inline std::string pathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Plain" : "Picked"; }

}  // namespace oc::testing
