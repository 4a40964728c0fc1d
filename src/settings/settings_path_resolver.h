// The panel's settings key, from the APO kind name and the endpoint identifier.
#pragma once

#include "afx/afxstr.h"
#include "settings/settings_path_rules.h"

// The general key when either argument is empty; otherwise the base key of the kind name,
// followed by the stream part of the stream the endpoint is bound to, if any.
CString ResolveSettingsPath(const CString& strKindName, const CString& strEndpointId);
// Streams 0 to 9 of the effect kind's module whose "Property1" names an existing device.
StreamMap BuildStreamMap(uint32_t kind);
