// CMyEndpoint: the record of the endpoint a panel watches, and whether system effects are on.
#pragma once

#include "afx/afxstr.h"
#include "afx/live_count.h"

constexpr int kEndpointRender = 1;
constexpr int kEndpointCapture = 3;

class CMyEndpoint {
    VEXA_LIVE_COUNTED(CMyEndpoint);

public:
    CMyEndpoint(int nKind, const CString& strGuid);
    virtual ~CMyEndpoint() = default;

    // Re-reads m_bSysFxEnabled; callers use it right before each look at the flag.
    void ReadEndpointState();

    CString m_strEndpointKey;
    CString m_strEndpointGuid;
    int m_endpointKind;
    int m_bSysFxEnabled = 1;
};
