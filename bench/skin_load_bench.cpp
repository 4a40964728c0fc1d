// Loading every image of the skin at scale 1.0 and 1.5 (a page loads those it asks for),
// against decoding the same PNGs with GDI+ alone. Before the figures count,
// every image's pixels must hash as those of the plain path: the PNG decoded and, scaled, drawn
// once at its size with GDI+'s high-quality filter.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <cstdint>
#include <cstdio>

#include "bench_support.h"
#include "page_support.h"
#include "skin/dpi_scaler.h"
#include "skin/image_ex.h"
#include "skin/scale_rules.h"
#include "skin/skin_images.h"

namespace {

// Folds the bytes in FNV-1a fashion, xor first and then multiply, so their order counts. Only
// width * 4 bytes of each row are read: padding up to the pitch stays out, and two buffers with
// different pitches can still hash alike. The pitch is signed, so a bottom-up image works as long
// as top is its first visible row.
uint64_t HashRows(const BYTE* top, int pitch, int width, int height)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < height; ++y, top += pitch)
        for (int i = 0; i < width * 4; ++i) h = (h ^ top[i]) * 1099511628211ull;
    // Mixing in the size keeps images with the same bytes but another shape apart, such as 2 x 8
    // and 4 x 4. The shifts bind tighter than the xor.
    return h ^ static_cast<uint64_t>(width) << 32 ^ static_cast<uint64_t>(height);
}

// LockBits delivers the pixels in the format asked for, so both sides of a comparison must pass
// the same one. A failed lock gives 0, which CheckPixels counts as a difference.
uint64_t HashBitmap(Gdiplus::Bitmap& bitmap, Gdiplus::PixelFormat format)
{
    Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok) return 0;
    const uint64_t h = HashRows(static_cast<const BYTE*>(data.Scan0), data.Stride, all.Width, all.Height);
    bitmap.UnlockBits(&data);
    return h;
}

// The plain path's pixels of one image of the set.
uint64_t PlainHash(const SkinImageEntry& e, float scale)
{
    uint64_t h = 0;
    WithPngStream(e.id, [&](IStream* stream) {
        Gdiplus::Bitmap source(stream);
        // A GdiBitmap entry is drawn even at scale 1.0, an Unscaled one at no scale, and the
        // remaining forms only when the scale is not 1.0.
        const bool scaled = e.form != SkinForm::Unscaled && (e.form == SkinForm::GdiBitmap || scale != 1.0f);
        const int w = scaled ? ScaleImageExtent(static_cast<int>(source.GetWidth()), scale) : source.GetWidth();
        const int hgt = scaled ? ScaleImageExtent(static_cast<int>(source.GetHeight()), scale) : source.GetHeight();
        if (e.form == SkinForm::GdiBitmap) {
            Gdiplus::Bitmap out(w, hgt, PixelFormat32bppARGB);
            Gdiplus::Graphics(&out).DrawImage(&source, 0, 0, w, hgt);
            h = HashBitmap(out, PixelFormat32bppARGB);
        } else if (scaled) {
            Gdiplus::Bitmap out(w, hgt, PixelFormat32bppPARGB);
            {
                // The inner block ends the Graphics before HashBitmap locks the bitmap it draws
                // on.
                Gdiplus::Graphics g(&out);
                g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
                g.DrawImage(&source, 0, 0, w, hgt);
            }
            h = HashBitmap(out, PixelFormat32bppPARGB);
        } else {
            // At its design size an image is premultiplied, truncating.
            Gdiplus::Rect all(0, 0, w, hgt);
            Gdiplus::BitmapData data;
            // This return leaves only the lambda; h stays 0 and the image is reported as
            // differing.
            if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return;
            for (int y = 0; y < hgt; ++y) {
                BYTE* px = static_cast<BYTE*>(data.Scan0) + y * data.Stride;
                // Alpha, the fourth byte, is left as it is. A colour of 201 at alpha 128 becomes
                // 25728 / 255 = 100, where rounding would give 101 and another hash.
                for (int x = 0; x < w; ++x, px += 4)
                    for (int c = 0; c < 3; ++c) px[c] = static_cast<BYTE>(px[c] * px[3] / 255);
            }
            // The premultiplied pixels are hashed in the locked buffer, so this comes before the
            // unlock.
            h = HashRows(static_cast<const BYTE*>(data.Scan0), data.Stride, w, hgt);
            source.UnlockBits(&data);
        }
    });
    return h;
}

// Every image of the loaded set against the plain path; the number that differ.
int CheckPixels(float scale)
{
    // The scale must be the one the set was loaded at, since the plain path is computed from it.
    int wrong = 0;
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const SkinImageEntry& e = SkinImageTable()[i];
        uint64_t h = 0;
        if (e.form == SkinForm::GdiBitmap) {
            if (Gdiplus::Bitmap* b = SkinBitmap(e.id)) h = HashBitmap(*b, PixelFormat32bppARGB);
        } else if (CImageEx* image = SkinImage(e.id); image && !image->IsNull()) {
            h = HashRows(static_cast<const BYTE*>(image->GetBits()), image->GetPitch(), image->GetWidth(),
                         image->GetHeight());
        }
        // Testing for 0 first keeps an image that failed on both sides from passing as equal.
        if (h == 0 || h != PlainHash(e, scale)) {
            std::printf("pixels of image %u at scale %.1f differ from the plain path\n", e.id, scale);
            ++wrong;
        }
    }
    return wrong;
}

// Asks for each image once through the accessor that suits its form and drops the result.
void LoadEveryImage()
{
    LoadSkinImages();
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const SkinImageEntry& e = SkinImageTable()[i];
        if (e.form == SkinForm::GdiBitmap) SkinBitmap(e.id);
        else SkinImage(e.id);
    }
}

}  // namespace

int main()
{
    BenchSession session;
    const int runs = 7;

    int wrong = 0;
    for (float scale : {1.0f, 1.5f}) {
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = scale;
        LoadEveryImage();
        wrong += CheckPixels(scale);
        FreeSkinImages();
    }
    if (wrong) return 1;

    DecodeSkinForFloor();  // warm the caches once
    std::printf("skin: %zu images, pixels as the plain path's\n", SkinImageCount());
    for (float scale : {1.0f, 1.5f}) {
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = scale;
        // Freeing inside the measured step makes each run load anew, and its cost counts in the
        // figure.
        const Pair r = Alternate(runs, DecodeSkinForFloor, [] {
            LoadEveryImage();
            FreeSkinImages();
        });
        char what[80];
        std::snprintf(what, sizeof what, "skin load at scale %.1f, every image", scale);
        Report(what, r.floorMs, r.measuredMs);
    }
    return 0;
}
