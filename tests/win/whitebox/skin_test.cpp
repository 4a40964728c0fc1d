// The shared skin: scale factors from the DPI and the host's percentage, image loading and
// rescaling, the fonts, and the life of the set across panels.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "host/panel_registry.h"
#include "skin/dpi_scaler.h"
#include "skin/scale_rules.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "page_fixture.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

class SkinTest : public PageFixture {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
        CDpiScaler::m_nCplScalingFactor = 100;
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        EndSkinGracePeriod();
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
        CDpiScaler::m_nCplScalingFactor = 100;
        Gdiplus::GdiplusShutdown(m_token);
    }

    ULONG_PTR m_token = 0;
};

// The bytes of a PNG resource of this test program.
std::vector<BYTE> PngBytes(UINT id)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(self, MAKEINTRESOURCEW(id), L"PNG");
    if (!res) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self, res)));
    return std::vector<BYTE>(data, data + SizeofResource(self, res));
}

// A stream over bytes that yields only so many of them in all, like a source that can be read
// once: past its budget every read gives nothing, wherever it is sought to.
class BudgetStream : public IStream {
public:
    BudgetStream(std::vector<BYTE> bytes, ULONG budget) : m_bytes(std::move(bytes)), m_budget(budget) {}
    ULONG served() const { return m_served; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        if (iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        ULONG n = std::min<ULONG>(cb, static_cast<ULONG>(m_bytes.size() - m_pos));
        n = std::min(n, m_budget - m_served);
        memcpy(pv, m_bytes.data() + m_pos, n);
        m_pos += n;
        m_served += n;
        if (pcbRead) *pcbRead = n;
        return n == cb ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNew) override
    {
        const LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(m_pos)
                                                          : static_cast<LONGLONG>(m_bytes.size());
        const LONGLONG pos = base + move.QuadPart;
        if (pos < 0) return STG_E_INVALIDFUNCTION;
        m_pos = std::min<size_t>(static_cast<size_t>(pos), m_bytes.size());
        if (pNew) pNew->QuadPart = m_pos;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pStat, DWORD) override
    {
        *pStat = {};
        pStat->type = STGTY_STREAM;
        pStat->cbSize.QuadPart = m_bytes.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::vector<BYTE> m_bytes;
    size_t m_pos = 0;
    ULONG m_budget, m_served = 0;
    ULONG m_refs = 1;
};

int ScreenDpi()
{
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

TEST_F(SkinTest, HostPercentageScalesAndKeepsItsLastValue)
{
    ASSERT_EQ(ScreenDpi(), 96);
    SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", 125);
    CDpiScaler::ComputeScale(host.hwnd());
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, 1.25f);
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleY, 1.25f);

    // Missing, or of another type: the last value read stays.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor");
    CDpiScaler::ComputeScale(host.hwnd());
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, 1.25f);
    SetValue(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", REG_SZ, L"150", 8);
    CDpiScaler::ComputeScale(host.hwnd());
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleY, 1.25f);
    SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", 100);
    CDpiScaler::ComputeScale(host.hwnd());
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, 1.0f);
    EXPECT_FALSE(CDpiScaler::IsScaled());
}

TEST_F(SkinTest, ImagesAtScaleOneArePremultipliedNotRescaled)
{
    CImageEx check;
    ASSERT_TRUE(check.LoadFromResource(GetModuleHandleW(nullptr), 2002));
    EXPECT_EQ(check.GetWidth(), 29);
    EXPECT_EQ(check.GetHeight(), 29);
    EXPECT_EQ(check.m_pSource, nullptr);
    // Every pixel is premultiplied: no colour byte above its alpha.
    const auto* row = static_cast<const BYTE*>(check.GetBits());
    int translucent = 0;
    for (int y = 0; y < 29; ++y, row += check.GetPitch())
        for (int x = 0; x < 29; ++x) {
            const BYTE* px = row + 4 * x;
            ASSERT_LE(px[0], px[3]);
            ASSERT_LE(px[1], px[3]);
            ASSERT_LE(px[2], px[3]);
            translucent += px[3] > 0 && px[3] < 255;
        }
    EXPECT_GT(translucent, 0);  // the anti-aliased edge
}

// A scaled image is its PNG drawn by GDI+ at the scaled size, premultiplied, and nothing else:
// the load path may change, the pixels may not.
TEST_F(SkinTest, ScaledImagesAreTheirPngDrawnAtTheScaledSize)
{
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    int compared = 0;
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const SkinImageEntry& entry = SkinImageTable()[i];
        if (entry.form != SkinForm::Rescaled) continue;
        SCOPED_TRACE(entry.id);
        CImageEx image;
        ASSERT_TRUE(image.LoadFromResource(instance, entry.id));
        // The plain path: the PNG as a GDI+ bitmap, drawn once at the scaled size.
        HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(entry.id), L"PNG");
        ASSERT_NE(res, nullptr);
        const DWORD size = SizeofResource(instance, res);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        memcpy(GlobalLock(block), LockResource(LoadResource(instance, res)), size);
        IStream* stream = nullptr;
        ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
        {
            Gdiplus::Bitmap source(stream);
            Gdiplus::Bitmap scaled(image.GetWidth(), image.GetHeight(), PixelFormat32bppPARGB);
            {
                Gdiplus::Graphics g(&scaled);
                g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
                g.DrawImage(&source, 0, 0, image.GetWidth(), image.GetHeight());
            }
            Gdiplus::Rect all(0, 0, image.GetWidth(), image.GetHeight());
            Gdiplus::BitmapData data;
            ASSERT_EQ(scaled.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data), Gdiplus::Ok);
            for (int y = 0; y < image.GetHeight(); ++y) {
                const auto* expected = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
                const auto* actual = static_cast<const BYTE*>(image.GetBits()) + y * image.GetPitch();
                ASSERT_EQ(memcmp(expected, actual, static_cast<size_t>(image.GetWidth()) * 4), 0) << "row " << y;
            }
            scaled.UnlockBits(&data);
        }
        stream->Release();
        GlobalUnlock(block);
        GlobalFree(block);
        ++compared;
    }
    EXPECT_GT(compared, 50);
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
}

// The set's scaled images have their size at once and their pixels when something first reads
// or draws them: the same pixels as an image loaded whole, whichever way they are first used.
TEST_F(SkinTest, SetImagesAreRescaledWhenFirstUsedWithTheSamePixels)
{
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = SelectObject(dc, target);
    const RECT small = {0, 0, 8, 8};
    struct Case {
        UINT id;
        const char* use;
        std::function<void(const CImage&)> first;
    };
    // clang-format off
    const Case cases[] = {
        {2000, "bits", [](const CImage& i) { i.GetBits(); }},
        {2002, "drawn whole", [&](const CImage& i) { i.AlphaBlend(dc, 0, 0); }},
        {2025, "part drawn", [&](const CImage& i) { i.AlphaBlend(dc, small, small); }},
        {1006, "handle", [](const CImage& i) { i.GetHBITMAP(); }},
    };
    // clang-format on
    LoadSkinImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        CImageEx* image = SkinImage(c.id);
        ASSERT_NE(image, nullptr);
        CImageEx whole;
        ASSERT_TRUE(whole.LoadFromResource(GetModuleHandleW(nullptr), c.id));
        ASSERT_EQ(image->GetWidth(), whole.GetWidth());
        ASSERT_EQ(image->GetHeight(), whole.GetHeight());
        EXPECT_TRUE(image->HasPendingPixels());
        c.first(*image);
        EXPECT_FALSE(image->HasPendingPixels());
        for (int y = 0; y < whole.GetHeight(); ++y) {
            const auto* expected = static_cast<const BYTE*>(whole.GetBits()) + y * whole.GetPitch();
            const auto* actual = static_cast<const BYTE*>(image->GetBits()) + y * image->GetPitch();
            ASSERT_EQ(memcmp(expected, actual, static_cast<size_t>(whole.GetWidth()) * 4), 0) << "row " << y;
        }
    }
    FreeSkinImages();
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
}

// A page's first paint makes the images it draws, its canvas among them, and leaves the states
// it does not show to be made when they are.
TEST_F(SkinTest, APageAtScaleRescalesOnlyWhatItPaints)
{
    SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", 150);
    HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP40", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(50);
    ASSERT_EQ(SkinImage(kCanvasImage)->GetWidth(), ScaleImageExtent(1007, 1.5f));
    EXPECT_FALSE(SkinImage(kCanvasImage)->HasPendingPixels());
    // The preset buttons' four states each: all asked for by the page (asking again adds
    // nothing to the set), one of each drawn.
    const size_t bytes = SkinLoadedPixelBytes();
    int pending = 0;
    for (UINT id : {2021u, 2022u, 2023u, 2024u, 2058u, 2059u, 2060u, 2061u})
        pending += SkinImage(id)->HasPendingPixels();
    EXPECT_EQ(SkinLoadedPixelBytes(), bytes);
    EXPECT_GE(pending, 4);
    EXPECT_LE(pending, 6);
    KelvarCrvGUI_Uninitialize(page);
}

TEST_F(SkinTest, RescaledImageSizesKeepAtLeastOnePixel)
{
    struct Case {
        float scale;
        UINT id;
        int w, h;
    };
    for (const Case& c : {Case{1.25f, 2002, 36, 36}, Case{1.25f, 1006, 1, 1}, Case{0.75f, 1006, 1, 1},
                          Case{1.5f, 2025, 450, 51}, Case{0.75f, 2002, 21, 21}}) {
        SCOPED_TRACE(c.id);
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = c.scale;
        CImageEx image;
        ASSERT_TRUE(image.LoadFromResource(GetModuleHandleW(nullptr), c.id));
        EXPECT_EQ(image.GetWidth(), c.w);
        EXPECT_EQ(image.GetHeight(), c.h);
        EXPECT_EQ(image.m_pSource, nullptr);
        EXPECT_TRUE(image.HasAlpha());
        // Large device pictures keep their size at any scale.
        CImageEx large;
        ASSERT_TRUE(large.LoadFromResourceUnscaled(GetModuleHandleW(nullptr), 2081));
        EXPECT_EQ(large.GetWidth(), 271);
        EXPECT_EQ(large.GetHeight(), 225);
    }
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    Gdiplus::Bitmap* thumb = LoadScaledBitmap(GetModuleHandleW(nullptr), 2038);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetWidth(), 16u);
    EXPECT_EQ(thumb->GetHeight(), 16u);
    delete thumb;
}

TEST_F(SkinTest, MissingImageLeavesItEmpty)
{
    CImageEx missing;
    EXPECT_FALSE(missing.LoadFromResource(GetModuleHandleW(nullptr), 4242));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(LoadScaledBitmap(GetModuleHandleW(nullptr), 4242), nullptr);
    // A module without the skin: every image of the set stays empty, nothing fails.
    HMODULE bare = LoadLibraryExW(L"export_tests.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(bare, nullptr);
    AfxSetResourceHandle(bare);
    LoadSkinImages();
    AfxSetResourceHandle(nullptr);
    EXPECT_TRUE(SkinImagesLoaded());
    ASSERT_NE(SkinImage(2000), nullptr);
    EXPECT_TRUE(SkinImage(2000)->IsNull());
    EXPECT_EQ(SkinBitmap(2034), nullptr);
    FreeSkinImages();
    FreeLibrary(bare);
}

// A scaled image is decoded once, for the rescale: a stream that serves one decode's bytes is
// enough at every scale. One cut short, or bytes GDI+ cannot decode, leave the image missing
// (an unscaled stand-in would sit wrongly among scaled images), with no source kept.
TEST_F(SkinTest, ImagesDecodeOnceAndAreMissingWhenTheyCannot)
{
    const std::vector<BYTE> png = PngBytes(2002);
    ASSERT_FALSE(png.empty());
    // What one decode reads.
    BudgetStream probe(png, ~0u);
    CImage decoded;
    ASSERT_TRUE(DecodeImage(decoded, &probe));
    const ULONG onePass = probe.served();

    for (float scale : {1.25f, 0.75f, 1.0f}) {
        SCOPED_TRACE(scale);
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = scale;
        BudgetStream once(png, onePass);
        CImageEx image;
        ASSERT_TRUE(image.LoadFromStream(&once, true));
        EXPECT_EQ(image.GetWidth(), static_cast<int>(29 * scale));
        EXPECT_EQ(image.m_pSource, nullptr);
        BudgetStream cut(png, onePass / 2);
        EXPECT_FALSE(image.LoadFromStream(&cut, true));
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.m_pSource, nullptr);
        BudgetStream garbage(std::vector<BYTE>(png.size(), 0x5A), ~0u);
        EXPECT_FALSE(image.LoadFromStream(&garbage, true));
        EXPECT_TRUE(image.IsNull());
    }
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
}

TEST_F(SkinTest, FirstPanelLoadsTheSkinAndTheLastFreesIt)
{
    ASSERT_EQ(g_nSkinUsers, 0);
    HWND a = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(g_nSkinUsers, 1);
    ASSERT_TRUE(SkinImagesLoaded());
    CImageEx* canvas = SkinImage(2000);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetWidth(), 1007);
    ASSERT_NE(SkinBitmap(2034), nullptr);
    EXPECT_NE(g_fontNormal.GetSafeHandle(), nullptr);
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const SkinImageEntry& e = SkinImageTable()[i];
        if (e.form == SkinForm::GdiBitmap) EXPECT_NE(SkinBitmap(e.id), nullptr) << e.id;
        else EXPECT_FALSE(SkinImage(e.id)->IsNull()) << e.id;
    }

    // A second panel neither recomputes nor reloads.
    CDpiScaler::m_fScaleX = 3.0f;  // would change if it recomputed
    HWND b = KelvarCrvGUI_Initialize(host.hwnd(), "ZP23", 0, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_nSkinUsers, 2);
    EXPECT_EQ(SkinImage(2000), canvas);
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, 3.0f);
    CDpiScaler::m_fScaleX = 1.0f;

    KelvarCrvGUI_Uninitialize(a);
    EXPECT_EQ(g_nSkinUsers, 1);
    EXPECT_TRUE(SkinImagesLoaded());
    KelvarCrvGUI_Uninitialize(b);
    EXPECT_EQ(g_nSkinUsers, 0);
    // The GDI+ bitmaps go with the last panel; the images and fonts wait for the next one.
    EXPECT_EQ(SkinBitmap(2034), nullptr);
    EXPECT_TRUE(IsSkinGracePeriodRunning());
    ASSERT_EQ(SkinImage(2000), canvas);
    const HFONT hNormal = static_cast<HFONT>(g_fontNormal.GetSafeHandle());
    EXPECT_NE(hNormal, nullptr);
    // A mark in the kept pixels tells a reload, which would draw them anew.
    auto* mark = static_cast<DWORD*>(canvas->GetBits());
    *mark = 0x12345678;

    HWND c = KelvarCrvGUI_Initialize(host.hwnd(), "ZP25", 0, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(IsSkinGracePeriodRunning());
    ASSERT_EQ(SkinImage(2000), canvas);
    EXPECT_EQ(*mark, 0x12345678u);
    EXPECT_EQ(g_fontNormal.GetSafeHandle(), hNormal);
    EXPECT_NE(SkinBitmap(2034), nullptr);
    KelvarCrvGUI_Uninitialize(c);

    // The period's end frees everything; the next panel loads anew.
    EndSkinGracePeriod();
    EXPECT_FALSE(IsSkinGracePeriodRunning());
    EXPECT_FALSE(SkinImagesLoaded());
    EXPECT_EQ(SkinImage(2000), nullptr);
    EXPECT_EQ(SkinBitmap(2034), nullptr);
    EXPECT_EQ(g_fontNormal.GetSafeHandle(), nullptr);
    HWND d = KelvarCrvGUI_Initialize(host.hwnd(), "ZP25", 0, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(SkinImagesLoaded());
    ASSERT_NE(SkinImage(2000), nullptr);
    EXPECT_NE(*static_cast<DWORD*>(SkinImage(2000)->GetBits()), 0x12345678u);
    KelvarCrvGUI_Uninitialize(d);
}

// The kept skin goes by itself a few seconds after the last panel, on the host's message loop.
TEST_F(SkinTest, TheKeptSkinIsFreedWhenThePeriodEnds)
{
    HWND a = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    KelvarCrvGUI_Uninitialize(a);
    const DWORD start = GetTickCount();
    PumpMessages(1000);
    EXPECT_TRUE(SkinImagesLoaded());
    EXPECT_TRUE(PumpUntil([] { return !SkinImagesLoaded(); }, 10000));
    EXPECT_FALSE(IsSkinGracePeriodRunning());
    EXPECT_EQ(g_fontNormal.GetSafeHandle(), nullptr);
    EXPECT_LT(GetTickCount() - start, 6000u);
}

// Kept images and fonts at another scale are not used again (fonts of another language neither:
// TextTest.SkinFontsTakeTheCustomFaceExceptInKorean).
TEST_F(SkinTest, APanelAtAnotherScaleLoadsAnew)
{
    HWND a = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(SkinImage(2000)->GetWidth(), 1007);
    LOGFONTW lf = {};
    ASSERT_GT(g_fontNormal.GetLogFont(&lf), 0);
    const LONG height100 = lf.lfHeight;
    KelvarCrvGUI_Uninitialize(a);

    SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", 150);
    HWND b = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SkinImage(2000)->GetWidth(), ScaleImageExtent(1007, 1.5f));
    ASSERT_GT(g_fontNormal.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -19);
    EXPECT_NE(lf.lfHeight, height100);
    KelvarCrvGUI_Uninitialize(b);
}

TEST_F(SkinTest, FontHeightsFollowTheHostPercentage)
{
    SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", 150);
    HWND a = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    LOGFONTW lf = {};
    ASSERT_GT(g_fontNormal.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -19);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_STREQ(lf.lfFaceName, L"Segoe UI");
    ASSERT_GT(g_fontBold.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, -(15 * 150) / 100);
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, 1.5f);
    EXPECT_EQ(g_ptSliderTrackOffset.y, 13);
    KelvarCrvGUI_Uninitialize(a);
}

TEST_F(SkinTest, EffectiveDpiAndTheCustomFace)
{
    EXPECT_EQ(GetEffectiveDpi(), ScreenDpi());
    SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugDPI", 144);
    EXPECT_EQ(GetEffectiveDpi(), 144);
    SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugDPI", 0);
    EXPECT_EQ(GetEffectiveDpi(), ScreenDpi());
    // The product's own face is not installed here: the interface face is used, in any language.
    EXPECT_FALSE(IsCustomFontUsable(host.hwnd(), 0x0409));
    EXPECT_FALSE(IsCustomFontUsable(host.hwnd(), 1042));
}

// The display's DPI is fixed when a process starts, so each DPI runs in a child process of
// this test program, which checks the factors there.
TEST_F(SkinTest, FactorsFollowTheDisplayDpi)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    DWORD savedDpi = 96;
    const bool hadDpi = ReadDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", savedDpi);
    struct Case {
        DWORD dpi, percent;
        const wchar_t* expected;
    };
    for (const Case& c : {Case{144, 100, L"1.5"}, Case{120, 150, L"1.875"}, Case{96, 125, L"1.25"}}) {
        SCOPED_TRACE(c.dpi);
        SetDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", c.dpi);
        SetDword(HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", c.percent);
        SetEnvironmentVariableW(L"VEXA_EXPECTED_SCALE", c.expected);
        std::wstring cmd = L"\"" + std::wstring(self) + L"\" --gtest_filter=DpiChild.* --gtest_also_run_disabled_tests";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        WaitForSingleObject(pi.hProcess, 60000);
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        EXPECT_EQ(code, 0u);
    }
    SetEnvironmentVariableW(L"VEXA_EXPECTED_SCALE", nullptr);
    if (hadDpi) SetDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", savedDpi);
    else RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
}

// Run only by the test above, in a process of its own.
TEST(DpiChild, DISABLED_ScaleMatchesTheExpectation)
{
    wchar_t expected[32] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"VEXA_EXPECTED_SCALE", expected, 32), 0u);
    HostWindow window;
    CDpiScaler::ComputeScale(window.hwnd());
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, static_cast<float>(_wtof(expected)));
    EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleY, static_cast<float>(_wtof(expected)));
}

}  // namespace
