#include "fake_enumerator.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <thread>
#include <unordered_map>

#include "afx/afxcom.h"
#include "settings/audio_properties.h"
#include "settings/device_enumerator.h"

namespace testing_support {

namespace {

const IID kIidPropertyStore = {0x886d8eeb, 0x8cf2, 0x4446, {0x8d, 0x02, 0xcd, 0xba, 0x1d, 0xbd, 0xcf, 0x99}};
const IID kIidMMDevice = {0xd666063f, 0x1587, 0x4e43, {0x81, 0xf1, 0xb9, 0x48, 0xe8, 0x07, 0x36, 0x3f}};

// The blocks handed out while a ScopedTaskMemoryCount lives: false while held by the caller,
// true once freed (and kept aside).
struct TaskMemoryLedger {
    std::mutex lock;
    std::unordered_map<void*, bool> blocks;
    HandedOutMemory counts;
    bool counting = false;
};

TaskMemoryLedger& Ledger()
{
    static TaskMemoryLedger ledger;
    return ledger;
}

void* HandOut(SIZE_T size)
{
    void* p = CoTaskMemAlloc(size);
    TaskMemoryLedger& l = Ledger();
    std::lock_guard<std::mutex> guard(l.lock);
    if (p && l.counting) {
        l.blocks[p] = false;
        ++l.counts.handedOut;
    }
    return p;
}

class CountingMallocSpy : public IMallocSpy {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // A process-wide object: COM may keep it until its last spied block is freed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T cbRequest) override { return cbRequest; }
    void* STDMETHODCALLTYPE PostAlloc(void* pActual) override { return pActual; }
    void* STDMETHODCALLTYPE PreFree(void* pRequest, BOOL) override
    {
        TaskMemoryLedger& l = Ledger();
        std::lock_guard<std::mutex> guard(l.lock);
        auto it = l.blocks.find(pRequest);
        if (it == l.blocks.end()) return pRequest;
        if (it->second) ++l.counts.freedTwice;
        else ++l.counts.freed;
        it->second = true;
        return nullptr;  // kept aside until the count ends
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest, BOOL) override
    {
        *ppNewRequest = pRequest;
        return cbRequest;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* pActual, BOOL) override { return pActual; }
    void* STDMETHODCALLTYPE PreGetSize(void* pRequest, BOOL) override { return pRequest; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T cbActual, BOOL) override { return cbActual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* pRequest, BOOL) override { return pRequest; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int fActual) override { return fActual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

CountingMallocSpy g_spy;

wchar_t* CoCopy(const std::wstring& s)
{
    auto* p = static_cast<wchar_t*>(HandOut((s.size() + 1) * sizeof(wchar_t)));
    if (p) memcpy(p, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
    return p;
}

class FakePropertyStore : public IPropertyStore {
public:
    explicit FakePropertyStore(FakeDevice* device) : m_device(device) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidPropertyStore)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_cRef; }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* c) override
    {
        *c = 2;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* pv) override;
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }

    std::atomic<ULONG> m_cRef{1};
    FakeDevice* m_device;
};

}  // namespace

struct FakeDevice : IMMDevice, IMMEndpoint {
    std::wstring id, guid;
    EDataFlow flow = eRender;
    std::vector<BYTE> format;
    FakeDeviceEnumerator* owner = nullptr;
    FakePropertyStore store{this};
    std::atomic<ULONG> cRef{1};
    std::atomic<DWORD> state{DEVICE_STATE_ACTIVE};
    std::atomic<HRESULT> failure{S_OK};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidMMDevice)) {
            *ppv = static_cast<IMMDevice*>(this);
        } else if (IsEqualIID(riid, kIidMMEndpoint)) {
            *ppv = static_cast<IMMEndpoint*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --cRef; }
    HRESULT STDMETHODCALLTYPE Activate(REFIID, DWORD, PROPVARIANT*, void**) override
    {
        return FAILED(failure.load()) ? failure.load() : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore** pp) override
    {
        *pp = nullptr;
        if (FAILED(failure.load())) return failure.load();
        ++owner->propertyStoreOpens;
        store.AddRef();
        *pp = &store;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* ppstrId) override
    {
        *ppstrId = CoCopy(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD* pState) override
    {
        *pState = state.load();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataFlow(EDataFlow* pFlow) override
    {
        if (FAILED(failure.load())) return failure.load();
        *pFlow = flow;
        return S_OK;
    }
};

HRESULT FakePropertyStore::GetValue(REFPROPERTYKEY key, PROPVARIANT* pv)
{
    PropVariantInit(pv);
    if (FAILED(m_device->failure.load())) return m_device->failure.load();
    if (IsEqualPropertyKey(key, kPkeyAudioEndpointGuid)) {
        pv->vt = VT_LPWSTR;
        pv->pwszVal = CoCopy(m_device->guid);
        return S_OK;
    }
    if (IsEqualPropertyKey(key, kPkeyAudioEngineDeviceFormat) && !m_device->format.empty()) {
        pv->vt = VT_BLOB;
        pv->blob.cbSize = static_cast<ULONG>(m_device->format.size());
        pv->blob.pBlobData = static_cast<BYTE*>(HandOut(m_device->format.size()));
        memcpy(pv->blob.pBlobData, m_device->format.data(), m_device->format.size());
        return S_OK;
    }
    return S_OK;  // VT_EMPTY, as for a property the device does not have
}

FakeDeviceEnumerator::FakeDeviceEnumerator() = default;

FakeDeviceEnumerator::~FakeDeviceEnumerator() = default;

void FakeDeviceEnumerator::AddDevice(const std::wstring& id, const std::wstring& guid, EDataFlow flow,
                                     std::vector<BYTE> format)
{
    auto device = std::make_unique<FakeDevice>();
    device->id = id;
    device->guid = guid;
    device->flow = flow;
    device->format = std::move(format);
    device->owner = this;
    m_devices.push_back(std::move(device));
}

void FakeDeviceEnumerator::SetFormat(const std::wstring& id, std::vector<BYTE> format)
{
    if (FakeDevice* d = Find(id)) d->format = std::move(format);
}

void FakeDeviceEnumerator::SetState(const std::wstring& id, DWORD state, HRESULT failure)
{
    if (FakeDevice* d = Find(id)) {
        d->state = state;
        d->failure = failure;
    }
}

FakeDevice* FakeDeviceEnumerator::Find(const std::wstring& id)
{
    for (auto& d : m_devices)
        if (d->id == id) return d.get();
    return nullptr;
}

HRESULT FakeDeviceEnumerator::QueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidMMDeviceEnumerator)) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT FakeDeviceEnumerator::GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice** ppDevice)
{
    *ppDevice = nullptr;
    FakeDevice* d = Find(m_defaultId);
    if (!d || d->state == DEVICE_STATE_NOTPRESENT) return E_NOTFOUND;
    d->AddRef();
    *ppDevice = d;
    return S_OK;
}

HRESULT FakeDeviceEnumerator::GetDevice(LPCWSTR pwstrId, IMMDevice** ppDevice)
{
    ++getDeviceCalls;
    *ppDevice = nullptr;
    FakeDevice* d = pwstrId ? Find(pwstrId) : nullptr;
    if (!d || d->state == DEVICE_STATE_NOTPRESENT) return E_NOTFOUND;
    d->AddRef();
    *ppDevice = d;
    return S_OK;
}

HRESULT FakeDeviceEnumerator::RegisterEndpointNotificationCallback(IMMNotificationClient* pClient)
{
    if (!pClient) return E_POINTER;
    std::unique_lock<std::mutex> lock(m_clientsLock);
    ++m_nChanging;
    m_clientsIdle.wait(lock, [&] { return m_nNotifying == 0; });
    m_clients.push_back(pClient);
    ++registrations;
    --m_nChanging;
    m_clientsIdle.notify_all();
    return S_OK;
}

HRESULT FakeDeviceEnumerator::UnregisterEndpointNotificationCallback(IMMNotificationClient* pClient)
{
    std::unique_lock<std::mutex> lock(m_clientsLock);
    ++m_nChanging;
    m_clientsIdle.wait(lock, [&] { return m_nNotifying == 0; });
    HRESULT hr = E_NOTFOUND;
    auto it = std::find(m_clients.begin(), m_clients.end(), pClient);
    if (it != m_clients.end()) {
        m_clients.erase(it);
        ++unregistrations;
        hr = S_OK;
    }
    --m_nChanging;
    m_clientsIdle.notify_all();
    return hr;
}

size_t FakeDeviceEnumerator::RegisteredClients()
{
    std::lock_guard<std::mutex> lock(m_clientsLock);
    return m_clients.size();
}

std::vector<IMMNotificationClient*> FakeDeviceEnumerator::Clients()
{
    std::lock_guard<std::mutex> lock(m_clientsLock);
    return m_clients;
}

template <class F>
void FakeDeviceEnumerator::ForEachClient(F call)
{
    std::vector<IMMNotificationClient*> clients;
    {
        std::unique_lock<std::mutex> lock(m_clientsLock);
        m_clientsIdle.wait(lock, [&] { return m_nChanging == 0; });
        ++m_nNotifying;
        clients = m_clients;
    }
    for (IMMNotificationClient* c : clients) call(c);
    std::lock_guard<std::mutex> lock(m_clientsLock);
    --m_nNotifying;
    m_clientsIdle.notify_all();
}

namespace {

// The identifier a client is given lives only for the call, as the audio service's does: it is
// spoiled and freed after it, so that a client keeping the pointer shows.
template <class F>
void WithPassedId(const std::wstring& id, F call)
{
    std::unique_ptr<wchar_t[]> passed(new wchar_t[id.size() + 1]);
    wmemcpy(passed.get(), id.c_str(), id.size() + 1);
    call(passed.get());
    wmemset(passed.get(), L'#', id.size());
}

}  // namespace

void FakeDeviceEnumerator::NotifyDeviceStateChanged(const std::wstring& id, DWORD state)
{
    ForEachClient([&](IMMNotificationClient* c) {
        WithPassedId(id, [&](const wchar_t* p) { c->OnDeviceStateChanged(p, state); });
    });
}

void FakeDeviceEnumerator::NotifyPropertyValueChanged(const std::wstring& id)
{
    ForEachClient([&](IMMNotificationClient* c) {
        WithPassedId(id, [&](const wchar_t* p) { c->OnPropertyValueChanged(p, kPkeyAudioEngineDeviceFormat); });
    });
}

void FakeDeviceEnumerator::NotifyDeviceAdded(const std::wstring& id)
{
    ForEachClient([&](IMMNotificationClient* c) { WithPassedId(id, [&](const wchar_t* p) { c->OnDeviceAdded(p); }); });
}

void FakeDeviceEnumerator::NotifyDeviceRemoved(const std::wstring& id)
{
    ForEachClient(
        [&](IMMNotificationClient* c) { WithPassedId(id, [&](const wchar_t* p) { c->OnDeviceRemoved(p); }); });
}

void FakeDeviceEnumerator::NotifyDefaultDeviceChanged(EDataFlow flow, ERole role, const std::wstring& id)
{
    ForEachClient([&](IMMNotificationClient* c) {
        WithPassedId(id, [&](const wchar_t* p) { c->OnDefaultDeviceChanged(flow, role, p); });
    });
}

void FakeDeviceEnumerator::FireDeviceStateChanged(const std::wstring& id, DWORD state)
{
    std::thread([&] { NotifyDeviceStateChanged(id, state); }).join();
}

void FakeDeviceEnumerator::FirePropertyValueChanged(const std::wstring& id)
{
    std::thread([&] { NotifyPropertyValueChanged(id); }).join();
}

namespace {

FakeDeviceEnumerator* g_fake = nullptr;

HRESULT CreateFake(IMMDeviceEnumerator** pp)
{
    if (!g_fake) return E_FAIL;
    g_fake->AddRef();
    *pp = g_fake;
    return S_OK;
}

}  // namespace

ScopedFakeEnumerator::ScopedFakeEnumerator(FakeDeviceEnumerator& fake)
{
    g_fake = &fake;
    SetDeviceEnumeratorFactory(CreateFake);
}

ScopedFakeEnumerator::~ScopedFakeEnumerator()
{
    SetDeviceEnumeratorFactory(nullptr);
    g_fake = nullptr;
}

ScopedTaskMemoryCount::ScopedTaskMemoryCount()
{
    TaskMemoryLedger& l = Ledger();
    {
        std::lock_guard<std::mutex> guard(l.lock);
        l.blocks.clear();
        l.counts = HandedOutMemory();
    }
    m_bActive = SUCCEEDED(CoRegisterMallocSpy(&g_spy));
    std::lock_guard<std::mutex> guard(l.lock);
    l.counting = m_bActive;
}

ScopedTaskMemoryCount::~ScopedTaskMemoryCount()
{
    if (!m_bActive) return;
    TaskMemoryLedger& l = Ledger();
    std::vector<void*> kept;
    {
        std::lock_guard<std::mutex> guard(l.lock);
        l.counting = false;
        for (auto& [p, freed] : l.blocks)
            if (freed) kept.push_back(p);
        l.blocks.clear();
    }
    for (void* p : kept) CoTaskMemFree(p);  // no longer in the ledger: they go to the heap
    CoRevokeMallocSpy();                    // COM lets the spy go once the blocks it saw are all freed
}

HandedOutMemory ScopedTaskMemoryCount::Counts() const
{
    TaskMemoryLedger& l = Ledger();
    std::lock_guard<std::mutex> guard(l.lock);
    return l.counts;
}

std::vector<BYTE> DeviceFormat(WORD channels, size_t size)
{
    std::vector<BYTE> blob(size, 0);
    if (size >= 4) {
        blob[0] = 0xFE;  // WAVE_FORMAT_EXTENSIBLE
        blob[1] = 0xFF;
        blob[2] = static_cast<BYTE>(channels);
        blob[3] = static_cast<BYTE>(channels >> 8);
    }
    for (size_t i = 4; i < size; ++i) blob[i] = static_cast<BYTE>(i);
    return blob;
}

std::wstring RealEndpoint(int channels)
{
    CComPtr<IMMDeviceEnumerator> e;
    CComPtr<IMMDeviceCollection> devices;
    UINT n = 0;
    if (FAILED(CreateDeviceEnumerator(&e)) || FAILED(e->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &devices)))
        return std::wstring();
    devices->GetCount(&n);
    for (UINT i = 0; i < n; ++i) {
        CComPtr<IMMDevice> d;
        LPWSTR id = nullptr;
        if (FAILED(devices->Item(i, &d)) || FAILED(d->GetId(&id))) continue;
        CAudioProperties probe;
        wcsncpy(probe.m_strDeviceId, id, kDeviceIdChars - 1);
        CoTaskMemFree(id);
        probe.Refresh();
        if (probe.ChannelCount() == channels) return probe.m_strDeviceId;
    }
    return std::wstring();
}

}  // namespace testing_support
