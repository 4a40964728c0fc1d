// CNotificationClient: the endpoint-notification client a panel registers with the device
// enumerator. It is a small reference-counted object of its own, apart from the panel, because
// the enumerator may hold it longer than the panel lives: when unregistering fails the client
// is left with the enumerator, detached, rather than freed under it.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

#include <atomic>

#include "settings/prop_change_event.h"
#include "afx/live_count.h"

// Messages the client posts to the panel window from the audio service's threads.
constexpr UINT WM_PANEL_PROPERTY_CHANGED = 0x92C;
constexpr UINT WM_PANEL_DEVICE_STATE = 0x92D;

// Identifier copies carried by device-state messages and not yet freed, and all ever made; the
// tests read them.
extern std::atomic<int> g_nDeviceIdCopies;
extern std::atomic<int> g_nDeviceIdCopiesMade;
// Frees the identifier copy of a WM_PANEL_DEVICE_STATE message (null is ignored).
void FreeDeviceIdCopy(wchar_t* pCopy);

class CNotificationClient final : public IMMNotificationClient, public CPropChangeEvent {
    VEXA_LIVE_COUNTED(CNotificationClient);
public:
    // One reference, the creator's. The window may be null until the panel has one.
    explicit CNotificationClient(HWND hWnd);
    CNotificationClient(const CNotificationClient&) = delete;
    CNotificationClient& operator=(const CNotificationClient&) = delete;

    // IUnknown; the last Release deletes the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMMNotificationClient, called on the audio service's threads.
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR pwstrDeviceId, DWORD dwNewState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR pwstrDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR pwstrDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR pwstrDefaultDeviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR pwstrDeviceId, const PROPERTYKEY key) override;

    // The sink: each only posts to the window, when there is one.
    void PropertyChanged(const wchar_t* pszDeviceId, const PROPERTYKEY& key) override;
    void PropertyValue(const wchar_t* pszDeviceId, const PROPERTYKEY& key) override;
    void DeviceStateChanged(const wchar_t* pszDeviceId, DWORD dwNewState) override;
    void DefaultDeviceChanged(EDataFlow flow, ERole role, const wchar_t* pszDeviceId) override;

    // The window notifications go to; null detaches, after which nothing is posted. A new
    // window has no property message of the old one pending.
    void SetWindow(HWND hWnd)
    {
        m_hWnd.store(hWnd);
        m_bPropertyPending.store(false);
    }
    HWND Window() const { return m_hWnd.load(); }
    // The panel calls this as it starts handling WM_PANEL_PROPERTY_CHANGED: a change after
    // this point posts a new message.
    void PropertyMessageTaken() { m_bPropertyPending.store(false); }

private:
    ~CNotificationClient() = default;

    std::atomic<LONG> m_cRef{1};
    // Read on the audio threads; the panel's own window handle is not safe to read there.
    std::atomic<HWND> m_hWnd;
    // At most one property message waits in the panel's queue: each one makes the panel
    // re-read the device and all its controls, and a storm of changes would otherwise fill
    // the queue faster than the panel empties it and freeze the host's window.
    std::atomic<bool> m_bPropertyPending{false};
};
