// The sink through which the device object hands endpoint notifications to its panel.
// Its operations run on the audio service's threads and may only post messages.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

class CPropChangeEvent {
public:
    virtual void PropertyChanged(const wchar_t* pszDeviceId, const PROPERTYKEY& key) = 0;
    virtual void PropertyValue(const wchar_t* pszDeviceId, const PROPERTYKEY& key) = 0;
    virtual void DeviceStateChanged(const wchar_t* pszDeviceId, DWORD dwNewState) = 0;
    virtual void DefaultDeviceChanged(EDataFlow flow, ERole role, const wchar_t* pszDeviceId) = 0;

protected:
    ~CPropChangeEvent() = default;
};
