#include "notification_client.h"

#include <cwchar>
#include <utility>

#include "settings/device_enumerator.h"

#ifdef VEXA_TEST_SEAMS
std::atomic<int> g_nDeviceIdCopies{0};
std::atomic<int> g_nDeviceIdCopiesMade{0};
#endif

namespace {

// The test build counts identifier copies as they are made and let go.
void CountCopyMade()
{
#ifdef VEXA_TEST_SEAMS
    ++g_nDeviceIdCopies;
    ++g_nDeviceIdCopiesMade;
#endif
}

void CountCopiesGone(size_t nCopies)
{
#ifdef VEXA_TEST_SEAMS
    g_nDeviceIdCopies -= static_cast<int>(nCopies);
#else
    (void)nCopies;
#endif
}

class CExclusiveLock {
public:
    explicit CExclusiveLock(SRWLOCK& lock) : m_lock(lock) { ::AcquireSRWLockExclusive(&m_lock); }
    ~CExclusiveLock() { ::ReleaseSRWLockExclusive(&m_lock); }
    CExclusiveLock(const CExclusiveLock&) = delete;
    CExclusiveLock& operator=(const CExclusiveLock&) = delete;

private:
    SRWLOCK& m_lock;
};

}  // namespace

CDeviceStateBatch::~CDeviceStateBatch() { CountCopiesGone(m_changes.size()); }

CNotificationClient::CNotificationClient(HWND hWnd) : m_hWnd(hWnd) {}

CNotificationClient::~CNotificationClient()
{
    CExclusiveLock lock(m_stateLock);
    DiscardQueuedStates();
}

void CNotificationClient::DiscardQueuedStates()
{
    CountCopiesGone(m_states.size());
    m_states.clear();
    m_bStatePending = false;
}

void CNotificationClient::SetWindow(HWND hWnd)
{
    // Under the lock, so that no device state is queued or posted for the old window after this.
    CExclusiveLock lock(m_stateLock);
    m_hWnd.store(hWnd);
    m_bPropertyPending.store(false);
    DiscardQueuedStates();
}

CDeviceStateBatch CNotificationClient::TakeDeviceStates()
{
    std::vector<CDeviceStateChange> taken;
    CExclusiveLock lock(m_stateLock);
    taken.swap(m_states);
    m_bStatePending = false;
    return CDeviceStateBatch(std::move(taken));
}

HRESULT CNotificationClient::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidMMNotificationClient)) {
        *ppv = static_cast<IMMNotificationClient*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CNotificationClient::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG CNotificationClient::Release()
{
    const LONG n = --m_cRef;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

HRESULT CNotificationClient::OnDeviceStateChanged(LPCWSTR pwstrDeviceId, DWORD dwNewState)
{
    DeviceStateChanged(pwstrDeviceId, dwNewState);
    return S_OK;
}

HRESULT CNotificationClient::OnDeviceAdded(LPCWSTR) { return S_OK; }

HRESULT CNotificationClient::OnDeviceRemoved(LPCWSTR) { return S_OK; }

HRESULT CNotificationClient::OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR pwstrDefaultDeviceId)
{
    DefaultDeviceChanged(flow, role, pwstrDefaultDeviceId);
    return S_OK;
}

HRESULT CNotificationClient::OnPropertyValueChanged(LPCWSTR pwstrDeviceId, const PROPERTYKEY key)
{
    PropertyChanged(pwstrDeviceId, key);
    PropertyValue(pwstrDeviceId, key);
    return S_OK;
}

void CNotificationClient::PropertyChanged(const wchar_t*, const PROPERTYKEY&)
{
    // A null window would post to the notification thread itself.
    const HWND hWnd = m_hWnd.load();
    if (!hWnd || m_bPropertyPending.exchange(true)) return;
    if (!::PostMessageW(hWnd, WM_PANEL_PROPERTY_CHANGED, 0, 0)) m_bPropertyPending.store(false);
}

void CNotificationClient::PropertyValue(const wchar_t*, const PROPERTYKEY&) {}

void CNotificationClient::DeviceStateChanged(const wchar_t* pszDeviceId, DWORD dwNewState)
{
    CExclusiveLock lock(m_stateLock);
    const HWND hWnd = m_hWnd.load();
    if (!hWnd || m_states.size() >= kMaxQueuedStates) return;
    // On the audio service's thread: memory exhaustion drops the notification, nothing more.
    try {
        m_states.push_back(CDeviceStateChange{pszDeviceId ? pszDeviceId : L"", dwNewState});
    } catch (...) {
        return;
    }
    CountCopyMade();
    if (m_bStatePending) return;
    // The queue was empty: this state is the only one the signal has to announce. When the
    // window is gone nobody will take it.
    if (::PostMessageW(hWnd, WM_PANEL_DEVICE_STATE, 0, 0)) m_bStatePending = true;
    else DiscardQueuedStates();
}

void CNotificationClient::DefaultDeviceChanged(EDataFlow, ERole, const wchar_t*) {}
