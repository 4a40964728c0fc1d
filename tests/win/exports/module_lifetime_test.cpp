// The DLL as a module of the host's process: what it says it is.
#include "VexaAudioCorvane3.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "product_version.h"
#include "test_support.h"

using namespace testing_support;

namespace {

std::wstring ModuleDir()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return dir;
}

std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name)
{
    wchar_t* text = nullptr;
    UINT len = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &len) || !text) return L"";
    return text;
}

// Both DLLs say they are the product, in the version the product's build gives them.
TEST(DllVersionTest, BothDllsReportTheProductsVersion)
{
    const WORD numbers[] = {VEXA_VERSION_NUMBERS};
    struct Case {
        const wchar_t* file;
        const wchar_t* internalName;
    };
    for (const Case& c : {Case{L"VexaAudioCorvane3.dll", L"VexaAudioCorvane3"}, Case{L"CrvGuiCompLib.dll", L"CrvGuiCompLib"}}) {
        SCOPED_TRACE(c.file);
        const std::wstring path = ModuleDir() + c.file;
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<BYTE> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
        ASSERT_GE(len, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0]));
        EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2]));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
        EXPECT_EQ(VersionString(info, L"CompanyName"), Widen(VEXA_COMPANY_NAME));
        EXPECT_EQ(VersionString(info, L"ProductName"), Widen(VEXA_PRODUCT_NAME));
        EXPECT_EQ(VersionString(info, L"FileVersion"), Widen(VEXA_VERSION_TEXT));
        EXPECT_EQ(VersionString(info, L"OriginalFilename"), c.file);
        EXPECT_EQ(VersionString(info, L"InternalName"), c.internalName);
    }
}

}  // namespace
