// The fixture of the tests that open pages of the code linked into the test program: pages
// left open are closed through the export, as the host closes them.
#pragma once

#include "VexaAudioCorvane3.h"
#include "host_fixture.h"

namespace testing_support {

class PageFixture : public HostFixture {
protected:
    using HostFixture::HostFixture;

    void ClosePage(HWND page) override { KelvarCrvGUI_Uninitialize(page); }
};

}  // namespace testing_support
