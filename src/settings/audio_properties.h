// CAudioProperties: the panel's device object. It opens the endpoint the panel shows, keeps its
// device format, and is the panel's endpoint-notification client. Notifications arrive on the
// audio service's threads and only reach the sink, which posts messages.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

#include <atomic>

#include "settings/endpoint_record.h"
#include "settings/prop_change_event.h"

constexpr size_t kDeviceIdChars = 260;  // terminator included

class CAudioProperties : public IMMNotificationClient {
public:
    CAudioProperties() = default;
    CAudioProperties(const CAudioProperties&) = delete;
    CAudioProperties& operator=(const CAudioProperties&) = delete;

    // IUnknown. The object lives inside its panel; the count only tracks the enumerator's references.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMMNotificationClient
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR pwstrDeviceId, DWORD dwNewState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR pwstrDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR pwstrDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR pwstrDefaultDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR pwstrDeviceId, const PROPERTYKEY key) override;

    virtual ~CAudioProperties();

    // Opens the endpoint when none is open, then re-reads the device format; 1 when it changed.
    int Refresh();
    // Unregisters from the enumerator when registered, and releases the endpoint.
    void Unregister();
    // The first half of Unregister: no notification reaches the sink after it returns.
    void UnregisterNotifications();
    // Registers with the enumerator; on success notifications go to `pSink`.
    bool Register(CPropChangeEvent* pSink);
    // Follows another endpoint; identifiers of kDeviceIdChars characters or more are refused.
    bool SetEndpoint(const wchar_t* pszDeviceId, CPropChangeEvent* pSink);

    // Bytes 2-3 of the device format; 0 without an endpoint.
    int ChannelCount() const { return m_deviceFormat[2] | (m_deviceFormat[3] << 8); }
    bool IsRegistered() const { return m_pSink.load() != nullptr; }

    std::atomic<LONG> m_cRef{0};
    // The device format, the size of a WAVEFORMATEXTENSIBLE; zero while no endpoint is open.
    BYTE m_deviceFormat[40] = {};
    std::atomic<CPropChangeEvent*> m_pSink{nullptr};
    IPropertyStore* m_pPropertyStore = nullptr;
    wchar_t m_strDeviceId[kDeviceIdChars] = {};
    CMyEndpoint* m_pEndpoint = nullptr;
    EDataFlow m_dataFlow = eRender;

private:
    void OpenEndpoint();
};
