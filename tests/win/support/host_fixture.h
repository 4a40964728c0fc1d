// The base of the Wine tests' fixtures: the product's registry keys set aside for the test and
// put back after it, and a host window for its pages, every page left in it closed at the end.
// A fixture says how a page is closed: through the code linked into the test (PageFixture) or
// through the loaded DLL's exports (DllHostTest).
#pragma once

#include <gtest/gtest.h>

#include "test_support.h"

namespace testing_support {

class HostFixture : public ::testing::Test {
protected:
    explicit HostFixture(int width = 900, int height = 600) : host(width, height) {}

    void TearDown() override { ClosePagesIn(host); }

    // Closes the page as the host lets it go.
    virtual void ClosePage(HWND page) = 0;
    // Closes every page still in the window (a second host of the test).
    void ClosePagesIn(const HostWindow& window)
    {
        for (HWND page : window.Children()) ClosePage(page);
    }

    // Made before the host window and put back after it has gone.
    ProductRegistry registry;
    HostWindow host;
};

}  // namespace testing_support
