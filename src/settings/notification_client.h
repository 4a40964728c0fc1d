// CNotificationClient: the endpoint-notification client a panel registers with the device
// enumerator. It is a small reference-counted object of its own, apart from the panel, because
// the enumerator may hold it longer than the panel lives: when unregistering fails the client
// is left with the enumerator, detached, rather than freed under it.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <string>
#include <vector>

#include "settings/prop_change_event.h"
#include "afx/live_count.h"

// Messages the client posts to the panel window from the audio service's threads. Both are
// only signals: any process can post them too, so neither carries anything the panel uses.
// The device states wait in the client's own queue.
constexpr UINT WM_PANEL_PROPERTY_CHANGED = 0x92C;
constexpr UINT WM_PANEL_DEVICE_STATE = 0x92D;

#ifdef VEXA_TEST_SEAMS
// Identifier copies waiting in clients' queues and not yet handled or discarded, and all ever
// made; the tests read them. Plain atomics, ready before any thread runs: the audio threads
// count too. The shipped DLL counts nothing.
extern std::atomic<int> g_nDeviceIdCopies;
extern std::atomic<int> g_nDeviceIdCopiesMade;
#endif

// One device-state notification, kept until the panel takes it.
struct CDeviceStateChange {
    std::wstring strDeviceId;
    DWORD dwState = 0;
};

// The changes a panel took off its client's queue; the identifier copies count as handled when
// this goes, also when the panel stopped halfway.
class CDeviceStateBatch {
public:
    CDeviceStateBatch() = default;
    explicit CDeviceStateBatch(std::vector<CDeviceStateChange>&& changes) : m_changes(std::move(changes)) {}
    CDeviceStateBatch(CDeviceStateBatch&& o) noexcept : m_changes(std::move(o.m_changes)) { o.m_changes.clear(); }
    CDeviceStateBatch(const CDeviceStateBatch&) = delete;
    CDeviceStateBatch& operator=(const CDeviceStateBatch&) = delete;
    ~CDeviceStateBatch();
    const std::vector<CDeviceStateChange>& Changes() const { return m_changes; }

private:
    std::vector<CDeviceStateChange> m_changes;
};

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
    // window has no message of the old one pending, and the device states queued for the old
    // one are dropped.
    void SetWindow(HWND hWnd);
    HWND Window() const { return m_hWnd.load(); }
    // The panel calls this as it starts handling WM_PANEL_PROPERTY_CHANGED: a change after
    // this point posts a new message. False when no change was waiting: the message was not
    // ours (posted by another process, or a stale one) and is ignored.
    bool PropertyMessageTaken() { return m_bPropertyPending.exchange(false); }
    // Everything queued since the last call, oldest first; a change after this point posts a
    // new WM_PANEL_DEVICE_STATE.
    CDeviceStateBatch TakeDeviceStates();

    // At most this many device states wait; later ones are dropped until the panel catches up,
    // as posting fails once a thread's message queue is full.
    static constexpr size_t kMaxQueuedStates = 10000;

private:
    ~CNotificationClient();
    // Drops what is queued; the lock is held.
    void DiscardQueuedStates();

    std::atomic<LONG> m_cRef{1};
    // Read on the audio threads; the panel's own window handle is not safe to read there.
    std::atomic<HWND> m_hWnd;
    // At most one property message waits in the panel's queue: each one makes the panel
    // re-read the device and all its controls, and a storm of changes would otherwise fill
    // the queue faster than the panel empties it and freeze the host's window.
    std::atomic<bool> m_bPropertyPending{false};
    // The device states not yet taken by the panel, and whether a WM_PANEL_DEVICE_STATE for
    // them is on its way: while the queue holds anything, exactly one is.
    SRWLOCK m_stateLock = SRWLOCK_INIT;
    std::vector<CDeviceStateChange> m_states;
    bool m_bStatePending = false;
};
