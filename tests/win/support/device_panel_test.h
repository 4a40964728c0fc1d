// A fixture for tests of pages and their device: the thread in a COM apartment besides what
// every page fixture has; every endpoint identifier copy must be freed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>

#include "VexaAudioCorvane3.h"
#include "settings/notification_client.h"
#include "page_fixture.h"
#include "test_support.h"

namespace testing_support {

class DevicePanelTest : public PageFixture {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override
    {
        PageFixture::TearDown();
        EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
        CoUninitialize();
    }
};

}  // namespace testing_support
