#include "image_ex.h"

#include <objbase.h>
#include <gdiplus.h>

#include <cstring>

#include "afx/afxcom.h"
#include "gdiplus_dib_rows.h"
#include "skin/dpi_scaler.h"
#include "skin/scale_rules.h"

namespace {

// The bytes of a PNG resource and their count; null when it is missing or empty.
const BYTE* PngResource(HINSTANCE hInstance, UINT nId, DWORD& size)
{
    size = 0;
    HRSRC hRes = ::FindResourceW(hInstance, MAKEINTRESOURCEW(nId), L"PNG");
    if (!hRes) return nullptr;
    HGLOBAL hLoaded = ::LoadResource(hInstance, hRes);
    const auto* p = static_cast<const BYTE*>(hLoaded ? ::LockResource(hLoaded) : nullptr);
    if (!p) return nullptr;
    size = ::SizeofResource(hInstance, hRes);
    return size ? p : nullptr;
}

// A PNG resource copied into a movable global block, with a stream on it. The block outlives
// the stream: GDI+ reads from it until the decoded bitmaps are gone.
class CResourceStream {
public:
    CResourceStream(HINSTANCE hInstance, UINT nId)
    {
        DWORD size = 0;
        const BYTE* pData = PngResource(hInstance, nId, size);
        if (!pData) return;
        m_hBlock = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (!m_hBlock) return;
        void* pBlock = ::GlobalLock(m_hBlock);
        if (!pBlock) return;
        memcpy(pBlock, pData, size);
        if (FAILED(::CreateStreamOnHGlobal(m_hBlock, FALSE, &m_stream))) m_stream.Release();
    }
    ~CResourceStream()
    {
        m_stream.Release();
        if (m_hBlock) {
            ::GlobalUnlock(m_hBlock);
            ::GlobalFree(m_hBlock);
        }
    }
    CResourceStream(const CResourceStream&) = delete;
    CResourceStream& operator=(const CResourceStream&) = delete;

    IStream* get() const { return m_stream; }

private:
    HGLOBAL m_hBlock = nullptr;
    CComPtr<IStream> m_stream;
};

// The width and height in a PNG's header, without decoding it; false for anything else.
bool ReadPngSize(HINSTANCE hInstance, UINT nId, int& nWidth, int& nHeight)
{
    DWORD size = 0;
    const BYTE* p = PngResource(hInstance, nId, size);
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!p || size < 24 || memcmp(p, kSignature, 8) != 0 || memcmp(p + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const BYTE* q) { return (DWORD(q[0]) << 24) | (DWORD(q[1]) << 16) | (DWORD(q[2]) << 8) | q[3]; };
    const DWORD w = be32(p + 16), h = be32(p + 20);
    // A size no skin image has is left to the decoder.
    if (w == 0 || h == 0 || w > 0x8000 || h > 0x8000) return false;
    nWidth = static_cast<int>(w);
    nHeight = static_cast<int>(h);
    return true;
}

void Rewind(IStream* pStream)
{
    LARGE_INTEGER zero = {};
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

}  // namespace

CImageEx::~CImageEx() { delete m_pSource; }

void PremultiplyAlpha(CImage& image)
{
    if (image.IsNull() || image.GetBPP() != 32) return;
    auto* row = static_cast<BYTE*>(image.GetBits());
    for (int y = 0; y < image.GetHeight(); ++y, row += image.GetPitch()) {
        BYTE* px = row;
        for (int x = 0; x < image.GetWidth(); ++x, px += 4) {
            const unsigned alpha = px[3];
            px[0] = static_cast<BYTE>(px[0] * alpha / 255);
            px[1] = static_cast<BYTE>(px[1] * alpha / 255);
            px[2] = static_cast<BYTE>(px[2] * alpha / 255);
        }
    }
}

BOOL DecodeImage(CImage& image, IStream* pStream)
{
    if (!pStream) return FALSE;
    Gdiplus::Bitmap bitmap(pStream);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return FALSE;
    const UINT w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (w == 0 || h == 0 ||
        !image.Create(static_cast<int>(w), static_cast<int>(h), 32,
                      Gdiplus::IsAlphaPixelFormat(bitmap.GetPixelFormat())))
        return FALSE;
    Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        image.Destroy();
        return FALSE;
    }
    CopyLockedRows(image, data);
    bitmap.UnlockBits(&data);
    return TRUE;
}

BOOL CImageEx::LoadFromStream(IStream* pStream, bool bRescale)
{
    Destroy();
    if (!pStream) return FALSE;
    Rewind(pStream);
    if (!bRescale || !CDpiScaler::IsScaled()) {
        if (!DecodeImage(*this, pStream)) return FALSE;
        PremultiplyAlpha(*this);
        return TRUE;
    }
    // Scaled, the pixels come from the rescale alone: the PNG is decoded once, for it.
    m_pSource = Gdiplus::Bitmap::FromStream(pStream);
    const bool bRescaled = Rescale(Gdiplus::InterpolationModeHighQualityBicubic);
    delete m_pSource;
    m_pSource = nullptr;
    // An image at its design size would sit wrongly among scaled ones: it is missing instead.
    if (!bRescaled) Destroy();
    return bRescaled ? TRUE : FALSE;
}

BOOL CImageEx::LoadFromResource(HINSTANCE hInstance, UINT nId)
{
    const CResourceStream stream(hInstance, nId);
    return LoadFromStream(stream.get(), true);
}

BOOL CImageEx::LoadFromResourceOnFirstUse(HINSTANCE hInstance, UINT nId)
{
    int w = 0, h = 0;
    if (!CDpiScaler::IsScaled() || !ReadPngSize(hInstance, nId, w, h)) return LoadFromResource(hInstance, nId);
    Destroy();
    // The section at the scaled size now, for the layout; zeroed, it is transparent until drawn.
    if (!Create(ScaleImageExtent(w, CDpiScaler::m_fScaleX), ScaleImageExtent(h, CDpiScaler::m_fScaleY), 32, true))
        return FALSE;
    m_hPendingInstance = hInstance;
    m_nPendingId = nId;
    m_bPixelsPending = true;
    return TRUE;
}

void CImageEx::MakePixels() const
{
    if (!m_bPixelsPending) return;
    m_bPixelsPending = false;  // first: the drawing reads the bits itself
    auto* self = const_cast<CImageEx*>(this);
    if (!m_hBitmap) return;
    const CResourceStream stream(m_hPendingInstance, m_nPendingId);
    bool bDrawn = false;
    if (stream.get()) {
        Rewind(stream.get());
        self->m_pSource = Gdiplus::Bitmap::FromStream(stream.get());
        // Drawn at the size the section was made at, which the scale factors at the load gave,
        // whatever they are now.
        bDrawn = m_pSource && m_pSource->GetLastStatus() == Gdiplus::Ok &&
                 self->DrawSource(Gdiplus::InterpolationModeHighQualityBicubic);
        delete m_pSource;
        self->m_pSource = nullptr;
    }
    // A PNG that cannot be decoded leaves the image empty, as an eager load does.
    if (!bDrawn) self->Destroy();
}

BOOL CImageEx::LoadFromResourceUnscaled(HINSTANCE hInstance, UINT nId)
{
    const CResourceStream stream(hInstance, nId);
    return LoadFromStream(stream.get(), false);
}

void CImageEx::RescaleToDpi(int nInterpolationMode) { Rescale(nInterpolationMode); }

bool CImageEx::Rescale(int nInterpolationMode)
{
    if (!m_pSource || m_pSource->GetLastStatus() != Gdiplus::Ok) return false;
    const UINT sw = m_pSource->GetWidth(), sh = m_pSource->GetHeight();
    if (sw == 0 || sh == 0) return false;
    const int w = ScaleImageExtent(static_cast<int>(sw), CDpiScaler::m_fScaleX);
    const int h = ScaleImageExtent(static_cast<int>(sh), CDpiScaler::m_fScaleY);
    if (!Create(w, h, 32, true)) return false;
    const bool bDrawn = DrawSource(nInterpolationMode);
    if (!bDrawn) Destroy();
    return bDrawn;
}

bool CImageEx::DrawSource(int nInterpolationMode)
{
    // Drawn premultiplied, the form the DIB section keeps for AlphaBlend, straight into the
    // section's own (zeroed) rows.
    const int w = m_nWidth, h = m_nHeight;
    Gdiplus::Bitmap scaled(w, h, GetPitch(), PixelFormat32bppPARGB, static_cast<BYTE*>(GetBits()));
    if (scaled.GetLastStatus() != Gdiplus::Ok) return false;
    Gdiplus::Graphics g(&scaled);
    g.SetInterpolationMode(static_cast<Gdiplus::InterpolationMode>(nInterpolationMode));
    return g.DrawImage(m_pSource, 0, 0, w, h) == Gdiplus::Ok;
}

Gdiplus::Bitmap* ScaleBitmap(Gdiplus::Bitmap* pSource)
{
    if (!pSource) return nullptr;
    CDpiScaler::Instance();
    const int w = ScaleImageExtent(static_cast<int>(pSource->GetWidth()), CDpiScaler::m_fScaleX);
    const int h = ScaleImageExtent(static_cast<int>(pSource->GetHeight()), CDpiScaler::m_fScaleY);
    // GDI+ objects allocate through GDI+, which gives null rather than throwing.
    auto* pScaled = new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB);
    if (!pScaled || pScaled->GetLastStatus() != Gdiplus::Ok) {
        delete pScaled;
        return nullptr;
    }
    Gdiplus::Graphics g(pScaled);
    g.DrawImage(pSource, 0, 0, w, h);
    return pScaled;
}

Gdiplus::Bitmap* LoadScaledBitmap(HINSTANCE hInstance, UINT nId)
{
    const CResourceStream stream(hInstance, nId);
    if (!stream.get()) return nullptr;
    Gdiplus::Bitmap source(stream.get());
    if (source.GetLastStatus() != Gdiplus::Ok) return nullptr;
    return ScaleBitmap(&source);
}
