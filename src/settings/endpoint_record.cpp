#include "endpoint_record.h"

#include "afx/afxreg.h"

namespace {

const wchar_t kRenderEndpoints[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\";
const wchar_t kCaptureEndpoints[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture\\";
// Non-zero when the user turned system effects off for the endpoint.
const wchar_t kSysFxDisabled[] = L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";

}  // namespace

CMyEndpoint::CMyEndpoint(int nKind, const CString& strGuid) : m_strEndpointGuid(strGuid), m_endpointKind(nKind)
{
    m_strEndpointKey = nKind == kEndpointCapture ? kCaptureEndpoints : kRenderEndpoints;
    m_strEndpointKey += strGuid;
    ReadEndpointState();
}

void CMyEndpoint::ReadEndpointState()
{
    DWORD value = 0;
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, m_strEndpointKey + L"\\FxProperties", KEY_READ) == ERROR_SUCCESS)
        key.QueryDWORDValue(kSysFxDisabled, value);
    m_bSysFxEnabled = value == 0 ? 1 : 0;
}
