// A device enumerator of the test's own, for what Wine's endpoints cannot show: any device
// format, counted registrations, notifications fired from another thread, devices that go
// away and come back, and every block of task memory it hands out counted until it is freed.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct FakeDevice;

class FakeDeviceEnumerator : public IMMDeviceEnumerator {
public:
    FakeDeviceEnumerator();
    ~FakeDeviceEnumerator();

    // A device with the given identifier, endpoint GUID, data flow and device-format blob.
    void AddDevice(const std::wstring& id, const std::wstring& guid, EDataFlow flow, std::vector<BYTE> format);
    void SetDefault(const std::wstring& id) { m_defaultId = id; }
    void SetFormat(const std::wstring& id, std::vector<BYTE> format);
    // The device's state from now on; while `failure` is not S_OK its property store, data
    // flow and activation fail with it (AUDCLNT_E_DEVICE_INVALIDATED, say), and a device
    // DEVICE_STATE_NOTPRESENT is not found at all. Call between notifications, not during them.
    void SetState(const std::wstring& id, DWORD state, HRESULT failure = S_OK);

    // Calls every registered client from a new thread and waits for it.
    void FireDeviceStateChanged(const std::wstring& id, DWORD state);
    void FirePropertyValueChanged(const std::wstring& id);
    // The same on the calling thread; several threads may notify at once, as the audio service
    // does, while (un)registering waits for the calls in progress.
    void NotifyDeviceStateChanged(const std::wstring& id, DWORD state);
    void NotifyPropertyValueChanged(const std::wstring& id);
    void NotifyDeviceAdded(const std::wstring& id);
    void NotifyDeviceRemoved(const std::wstring& id);
    void NotifyDefaultDeviceChanged(EDataFlow flow, ERole role, const std::wstring& id);

    std::atomic<int> registrations{0};
    std::atomic<int> unregistrations{0};
    std::atomic<int> getDeviceCalls{0};
    std::atomic<int> propertyStoreOpens{0};
    size_t RegisteredClients();
    std::vector<IMMNotificationClient*> Clients();

    // IUnknown: the test owns the object; the count is kept only for balance checks.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_cRef; }

    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** ppDevice) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR pwstrId, IMMDevice** ppDevice) override;
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* pClient) override;
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* pClient) override;

private:
    FakeDevice* Find(const std::wstring& id);

    std::atomic<ULONG> m_cRef{1};
    std::vector<std::unique_ptr<FakeDevice>> m_devices;
    std::wstring m_defaultId;
    // Notifications run side by side; (un)registering waits for those in progress and holds
    // off new ones, so that no client is called after its unregistering returned.
    template <class F>
    void ForEachClient(F call);
    std::mutex m_clientsLock;
    std::condition_variable m_clientsIdle;
    int m_nNotifying = 0;
    int m_nChanging = 0;
    std::vector<IMMNotificationClient*> m_clients;
};

// Task memory that the fake hands out (identifiers, property values) and what became of it,
// seen through a malloc spy: a freed block is kept aside, not given back to the heap, so that
// a second free of it is told from a free of a new block at the same address.
struct HandedOutMemory {
    long handedOut = 0;
    long freed = 0;
    long freedTwice = 0;
};

class ScopedTaskMemoryCount {
public:
    ScopedTaskMemoryCount();
    // Gives the kept blocks back and stops counting.
    ~ScopedTaskMemoryCount();
    ScopedTaskMemoryCount(const ScopedTaskMemoryCount&) = delete;
    ScopedTaskMemoryCount& operator=(const ScopedTaskMemoryCount&) = delete;

    bool active() const { return m_bActive; }
    HandedOutMemory Counts() const;

private:
    bool m_bActive = false;
};

// Makes the library use `fake` for the life of the object.
class ScopedFakeEnumerator {
public:
    explicit ScopedFakeEnumerator(FakeDeviceEnumerator& fake);
    ~ScopedFakeEnumerator();
};

// A WAVEFORMATEXTENSIBLE-sized blob with the given channel count.
std::vector<BYTE> DeviceFormat(WORD channels, size_t size = 40);

// Wine's active render endpoint with the given channel count, found through a fresh system
// enumerator; empty when there is none.
std::wstring RealEndpoint(int channels);

}  // namespace testing_support
