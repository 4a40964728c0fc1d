// CImageEx: a skin image as a 32-bit DIB section with premultiplied alpha, loaded from the
// module's "PNG" resources and rescaled to the display's DPI.
#pragma once

#include <windows.h>

#include "afx/afximage.h"
#include "afx/live_count.h"

namespace Gdiplus {
class Bitmap;
}

class CImageEx : public CImage {
    VEXA_LIVE_COUNTED(CImageEx);

public:
    CImageEx() = default;
    ~CImageEx() override;

    // Loads PNG `nId` and rescales it to the DPI when the display is scaled.
    BOOL LoadFromResource(HINSTANCE hInstance, UINT nId);
    // The same without rescaling.
    BOOL LoadFromResourceUnscaled(HINSTANCE hInstance, UINT nId);
    // As LoadFromResource, with the same pixels, but while the display is scaled only the
    // PNG's size is read now: it is decoded and rescaled when its pixels are first read or
    // drawn, so that a state or picture that is never shown costs no rescale. False when the
    // resource is missing (the image is then empty).
    BOOL LoadFromResourceOnFirstUse(HINSTANCE hInstance, UINT nId);
    // Whether the pixels are still to be made.
    bool HasPendingPixels() const { return m_bPixelsPending; }
    // Loads a PNG stream as the two above do; the stream is read from its start (twice when
    // rescaling).
    BOOL LoadFromStream(IStream* pStream, bool bRescale);
    // Redraws m_pSource at the scaled size; does nothing without it.
    void RescaleToDpi(int nInterpolationMode);

    // The decoded source, kept only while a load rescales.
    Gdiplus::Bitmap* m_pSource = nullptr;

private:
    // RescaleToDpi, telling whether the image now has the scaled size.
    bool Rescale(int nInterpolationMode);
    // Draws m_pSource over the whole of the (zeroed) DIB section.
    bool DrawSource(int nInterpolationMode);
    void MakePixels() const override;

    // The PNG whose pixels are still to be made (while m_bPixelsPending).
    HINSTANCE m_hPendingInstance = nullptr;
    UINT m_nPendingId = 0;
};

// blue, green and red become byte × alpha / 255 (truncating); 32-bit images only.
void PremultiplyAlpha(CImage& image);
// Decodes a PNG stream into a 32-bit DIB section (straight alpha).
BOOL DecodeImage(CImage& image, IStream* pStream);
// A new GDI+ bitmap of PNG `nId`, scaled by the DPI factors; null when it cannot be loaded.
Gdiplus::Bitmap* LoadScaledBitmap(HINSTANCE hInstance, UINT nId);
// A new 32-bit ARGB copy of `pSource` at the scaled size (also at a scale of 1.0).
Gdiplus::Bitmap* ScaleBitmap(Gdiplus::Bitmap* pSource);
