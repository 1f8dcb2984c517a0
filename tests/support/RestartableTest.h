#pragma once
// A fixture that a test of several cases makes afresh between them, as the
// test framework makes it before each test: its own TearDown, then its own
// SetUp.

#include <gtest/gtest.h>

class RestartableTest : public ::testing::Test {
protected:
    // A SetUp that fails stops the test; call through ASSERT_NO_FATAL_FAILURE.
    void startAfresh() {
        TearDown();
        SetUp();
    }
};
