// The name check that the preset-name dialog asks of its panel.
#pragma once

#include "afx/afxstr.h"

class CTestTextHandler {
public:
    // Trims the name in place; non-zero when it may be saved.
    virtual BOOL TestText(CString& strName) = 0;

protected:
    ~CTestTextHandler() = default;
};
