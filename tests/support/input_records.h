#pragma once
// The fixture of the input rows' tests (mic and music), whose files share one suite: one class for
// both, as a suite's tests must all use the same fixture in one test program.
#include <memory>

#include <gtest/gtest.h>

#include "support/model_world.h"

class InputRecords : public ::testing::Test {
protected:
    void SetUp() override { model = StartQuietModel(); }
    std::unique_ptr<CKTV_Data> model;
};
