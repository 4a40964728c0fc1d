// Every device enumerator of the library comes from here, so that the test build can hand in
// its own.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

using DeviceEnumeratorFactory = HRESULT (*)(IMMDeviceEnumerator** ppEnumerator);

// The system's multimedia device enumerator (all contexts), or the test's.
HRESULT CreateDeviceEnumerator(IMMDeviceEnumerator** ppEnumerator);
#ifdef VEXA_TEST_SEAMS
// Replaces the factory (null restores the system's); returns the previous one.
DeviceEnumeratorFactory SetDeviceEnumeratorFactory(DeviceEnumeratorFactory factory);
#endif

extern const CLSID kClsidMMDeviceEnumerator;
extern const IID kIidMMDeviceEnumerator;
extern const IID kIidMMEndpoint;
extern const IID kIidMMNotificationClient;
extern const PROPERTYKEY kPkeyAudioEndpointGuid;
extern const PROPERTYKEY kPkeyAudioEngineDeviceFormat;
