// Readable test failure output for the layer's types.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "afx/afxstr.h"

inline void PrintTo(const CString& s, std::ostream* os) { *os << ::testing::PrintToString(s.str()); }
