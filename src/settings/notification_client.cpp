#include "notification_client.h"

#include <cwchar>
#include <new>

#include "settings/device_enumerator.h"

std::atomic<int> g_nDeviceIdCopies{0};
std::atomic<int> g_nDeviceIdCopiesMade{0};

namespace {

wchar_t* CopyDeviceId(const wchar_t* pszDeviceId)
{
    const size_t len = pszDeviceId ? wcslen(pszDeviceId) : 0;
    auto* pCopy = new (std::nothrow) wchar_t[len + 1];
    if (!pCopy) return nullptr;
    if (len) wmemcpy(pCopy, pszDeviceId, len);
    pCopy[len] = 0;
    ++g_nDeviceIdCopies;
    ++g_nDeviceIdCopiesMade;
    return pCopy;
}

}  // namespace

void FreeDeviceIdCopy(wchar_t* pCopy)
{
    if (!pCopy) return;
    --g_nDeviceIdCopies;
    delete[] pCopy;
}

CNotificationClient::CNotificationClient(HWND hWnd) : m_hWnd(hWnd) {}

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
    const HWND hWnd = m_hWnd.load();
    if (!hWnd) return;
    wchar_t* pCopy = CopyDeviceId(pszDeviceId);
    if (!pCopy) return;
    // When the window is gone nobody will receive the copy.
    if (!::PostMessageW(hWnd, WM_PANEL_DEVICE_STATE, reinterpret_cast<WPARAM>(pCopy), dwNewState))
        FreeDeviceIdCopy(pCopy);
}

void CNotificationClient::DefaultDeviceChanged(EDataFlow, ERole, const wchar_t*) {}
