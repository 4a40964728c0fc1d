// CAudioProperties: the panel's device object. It opens the endpoint the panel shows and keeps
// its device format. Its notification client is a separate object (CNotificationClient), so
// that the enumerator never holds a pointer into the panel.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

#include "afx/afxcom.h"
#include "settings/endpoint_record.h"
#include "settings/notification_client.h"
#include "afx/live_count.h"

constexpr size_t kDeviceIdChars = 260;  // terminator included

class CAudioProperties {
    VEXA_LIVE_COUNTED(CAudioProperties);

public:
    CAudioProperties() = default;
    CAudioProperties(const CAudioProperties&) = delete;
    CAudioProperties& operator=(const CAudioProperties&) = delete;
    // Unregisters a client still registered (a panel whose constructor failed after registering).
    virtual ~CAudioProperties();

    // Opens the endpoint when none is open, then re-reads the device format; 1 when it changed.
    int Refresh();
    // Unregisters from the enumerator when registered, and releases the endpoint.
    void Unregister();
    // The first half of Unregister. The client is detached first, so it posts nothing more;
    // when the enumerator cannot let it go, it stays with the enumerator rather than being freed.
    void UnregisterNotifications();
    // Registers a new client with the enumerator; on success notifications post to `hWnd`.
    bool Register(HWND hWnd);
    // Notifications go to this window from now on (the window exists only after registering).
    void SetNotifyWindow(HWND hWnd);
    // The panel has taken a property message off its queue; false when the client announced
    // no change (the message was forged or stale).
    bool PropertyMessageTaken() { return m_pClient && m_pClient->PropertyMessageTaken(); }
    // The device states the client queued for the panel (none without a client).
    CDeviceStateBatch TakeDeviceStates() { return m_pClient ? m_pClient->TakeDeviceStates() : CDeviceStateBatch(); }
    // Follows another endpoint; identifiers of kDeviceIdChars characters or more are refused.
    bool SetEndpoint(const wchar_t* pszDeviceId, HWND hWnd);

    // Bytes 2-3 of the device format; 0 without an endpoint.
    int ChannelCount() const { return m_deviceFormat[2] | (m_deviceFormat[3] << 8); }
    bool IsRegistered() const { return m_pClient != nullptr; }
    // An endpoint is open (its format may still be unknown).
    bool HasDevice() const { return m_pPropertyStore != nullptr; }

    // The registered client, null when none; it holds the reference taken for the enumerator.
    CNotificationClient* m_pClient = nullptr;
    // The device format, the size of a WAVEFORMATEXTENSIBLE; zero while no endpoint is open.
    BYTE m_deviceFormat[40] = {};
    CComPtr<IPropertyStore> m_pPropertyStore;
    wchar_t m_strDeviceId[kDeviceIdChars] = {};
    CMyEndpoint* m_pEndpoint = nullptr;
    EDataFlow m_dataFlow = eRender;

private:
    void OpenEndpoint();
};
