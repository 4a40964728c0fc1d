#include "audio_properties.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "afx/afxcom.h"
#include "settings/device_enumerator.h"

CAudioProperties::~CAudioProperties()
{
    UnregisterNotifications();
    delete m_pEndpoint;
}

void CAudioProperties::OpenEndpoint()
{
    CComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CreateDeviceEnumerator(&enumerator))) return;
    CComPtr<IMMDevice> device;
    if (m_strDeviceId[0]) enumerator->GetDevice(m_strDeviceId, &device);
    else enumerator->GetDefaultAudioEndpoint(m_dataFlow, eMultimedia, &device);
    if (!device) return;

    int kind = kEndpointRender;
    CComPtr<IMMEndpoint> endpoint;
    EDataFlow flow = eRender;
    if (SUCCEEDED(device->QueryInterface(kIidMMEndpoint, reinterpret_cast<void**>(&endpoint))) && endpoint &&
        SUCCEEDED(endpoint->GetDataFlow(&flow)))
        kind = flow == eCapture ? kEndpointCapture : kEndpointRender;
    if (FAILED(device->OpenPropertyStore(STGM_READ, &m_pPropertyStore))) m_pPropertyStore.Release();
    if (!m_pPropertyStore) return;

    CPropVariant guid;
    delete m_pEndpoint;
    m_pEndpoint = nullptr;
    if (SUCCEEDED(m_pPropertyStore->GetValue(kPkeyAudioEndpointGuid, &guid)) && guid.v.vt == VT_LPWSTR &&
        guid.v.pwszVal) {
        const CString strGuid(guid.v.pwszVal, static_cast<int>(wcsnlen(guid.v.pwszVal, kDeviceIdChars - 1)));
        m_pEndpoint = new (std::nothrow) CMyEndpoint(kind, strGuid);
    }
}

int CAudioProperties::Refresh()
{
    if (!m_pPropertyStore) OpenEndpoint();
    if (!m_pPropertyStore) return 0;

    CPropVariant format;
    int changed = 0;
    if (SUCCEEDED(m_pPropertyStore->GetValue(kPkeyAudioEngineDeviceFormat, &format)) && format.v.vt == VT_BLOB) {
        const BLOB& blob = format.v.blob;
        BYTE record[sizeof(m_deviceFormat)] = {};
        if (blob.pBlobData) memcpy(record, blob.pBlobData, blob.cbSize < sizeof(record) ? blob.cbSize : sizeof(record));
        if (memcmp(record, m_deviceFormat, sizeof(record)) != 0) {
            memcpy(m_deviceFormat, record, sizeof(record));
            changed = 1;
        }
    }
    return changed;
}

void CAudioProperties::UnregisterNotifications()
{
    CNotificationClient* pClient = m_pClient;
    if (!pClient) return;
    m_pClient = nullptr;
    pClient->SetWindow(nullptr);
    CComPtr<IMMDeviceEnumerator> enumerator;
    // Only once the enumerator let go may the client go; otherwise its reference stays with the
    // enumerator, which may still call it.
    if (SUCCEEDED(CreateDeviceEnumerator(&enumerator)) &&
        SUCCEEDED(enumerator->UnregisterEndpointNotificationCallback(pClient)))
        pClient->Release();
}

void CAudioProperties::Unregister()
{
    UnregisterNotifications();
    m_pPropertyStore.Release();
    memset(m_deviceFormat, 0, sizeof(m_deviceFormat));
    delete m_pEndpoint;
    m_pEndpoint = nullptr;
}

bool CAudioProperties::Register(HWND hWnd)
{
    if (m_pClient) return true;
    CComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CreateDeviceEnumerator(&enumerator))) return false;
    auto* pClient = new (std::nothrow) CNotificationClient(hWnd);
    if (!pClient) return false;
    if (FAILED(enumerator->RegisterEndpointNotificationCallback(pClient))) {
        pClient->Release();
        return false;
    }
    m_pClient = pClient;
    return true;
}

void CAudioProperties::SetNotifyWindow(HWND hWnd)
{
    if (m_pClient) m_pClient->SetWindow(hWnd);
}

bool CAudioProperties::SetEndpoint(const wchar_t* pszDeviceId, HWND hWnd)
{
    const size_t len = pszDeviceId ? wcsnlen(pszDeviceId, kDeviceIdChars) : 0;
    if (len >= kDeviceIdChars) return false;
    if (len) wmemcpy(m_strDeviceId, pszDeviceId, len);
    m_strDeviceId[len] = 0;
    Unregister();
    Refresh();
    Register(hWnd);
    return true;
}
