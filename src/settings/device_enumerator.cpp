#include "device_enumerator.h"

#include <objbase.h>

const CLSID kClsidMMDeviceEnumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID kIidMMDeviceEnumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID kIidMMEndpoint = {0x1BE09788, 0x6894, 0x4089, {0x85, 0x86, 0x9A, 0x2A, 0x6C, 0x26, 0x5A, 0xC5}};
const IID kIidMMNotificationClient = {0x7991EEC9, 0x7E89, 0x4D85, {0x83, 0x90, 0x6C, 0x70, 0x3C, 0xEC, 0x60, 0xC0}};
const PROPERTYKEY kPkeyAudioEndpointGuid = {
    {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 4};
const PROPERTYKEY kPkeyAudioEngineDeviceFormat = {
    {0xF19F064D, 0x082C, 0x4E27, {0xBC, 0x73, 0x68, 0x82, 0xA1, 0xBB, 0x8E, 0x4C}}, 0};

namespace {

HRESULT CreateSystemEnumerator(IMMDeviceEnumerator** ppEnumerator)
{
    return ::CoCreateInstance(kClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL, kIidMMDeviceEnumerator,
                              reinterpret_cast<void**>(ppEnumerator));
}

// Only the test build can replace the factory.
#ifdef VEXA_TEST_SEAMS
DeviceEnumeratorFactory g_factory = CreateSystemEnumerator;
#else
constexpr DeviceEnumeratorFactory g_factory = CreateSystemEnumerator;
#endif

}  // namespace

HRESULT CreateDeviceEnumerator(IMMDeviceEnumerator** ppEnumerator)
{
    if (!ppEnumerator) return E_POINTER;
    *ppEnumerator = nullptr;
    HRESULT hr = g_factory(ppEnumerator);
    if (SUCCEEDED(hr) && !*ppEnumerator) hr = E_FAIL;
    return hr;
}

#ifdef VEXA_TEST_SEAMS
DeviceEnumeratorFactory SetDeviceEnumeratorFactory(DeviceEnumeratorFactory factory)
{
    DeviceEnumeratorFactory previous = g_factory;
    g_factory = factory ? factory : CreateSystemEnumerator;
    return previous;
}
#endif
