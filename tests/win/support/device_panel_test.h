// A fixture for tests of pages and their device: the thread in a COM apartment, the product's
// registry keys set aside, a host window; every page left open is closed and every endpoint
// identifier copy must be freed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>

#include "VexaAudioCorvane3.h"
#include "settings/notification_client.h"
#include "test_support.h"

namespace testing_support {

class DevicePanelTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override
    {
        for (HWND panel : host.Children()) KelvarCrvGUI_Uninitialize(panel);
        EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
        CoUninitialize();
    }

    ProductRegistry registry;
    HostWindow host;
};

}  // namespace testing_support
