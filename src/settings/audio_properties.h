// The panel's device object: the endpoint it shows and that endpoint's device format.
#pragma once

#include <windows.h>

class CAudioProperties {
public:
    // The device format, the size of a WAVEFORMATEXTENSIBLE; zero while no endpoint is open.
    BYTE m_deviceFormat[40] = {};

    // Bytes 2-3 of the format; 0 without an endpoint.
    int ChannelCount() const { return m_deviceFormat[2] | (m_deviceFormat[3] << 8); }
};
