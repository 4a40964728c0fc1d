// Loading the whole skin at scale 1.0 and 1.5, against decoding the same PNGs with GDI+ alone.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include "bench_support.h"
#include "skin/dpi_scaler.h"
#include "skin/skin_images.h"

namespace {

// The floor: find, copy and decode every image of the set, nothing else.
void DecodeAll()
{
    HINSTANCE hInstance = GetModuleHandleW(nullptr);
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const UINT id = SkinImageTable()[i].id;
        HRSRC hRes = FindResourceW(hInstance, MAKEINTRESOURCEW(id), L"PNG");
        if (!hRes) continue;
        const DWORD size = SizeofResource(hInstance, hRes);
        const void* data = LockResource(LoadResource(hInstance, hRes));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        memcpy(GlobalLock(block), data, size);
        IStream* stream = nullptr;
        CreateStreamOnHGlobal(block, FALSE, &stream);
        {
            Gdiplus::Bitmap bitmap(stream);
            Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
            Gdiplus::BitmapData pixels;
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &pixels) == Gdiplus::Ok)
                bitmap.UnlockBits(&pixels);
        }
        stream->Release();
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int runs = 7;

    DecodeAll();  // warm the caches once
    const double floorMs = MedianMilliseconds(runs, DecodeAll);
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
    const double unscaled = MedianMilliseconds(runs, [] { LoadSkinImages(); FreeSkinImages(); });
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    const double scaled = MedianMilliseconds(runs, [] { LoadSkinImages(); FreeSkinImages(); });

    std::printf("skin: %zu images\n", SkinImageCount());
    Report("skin load at scale 1.0", floorMs, unscaled);
    Report("skin load at scale 1.5", floorMs, scaled);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
