// Loading the whole skin at scale 1.0 and 1.5, against decoding the same PNGs with GDI+ alone.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include "bench_support.h"
#include "skin/dpi_scaler.h"
#include "skin/skin_images.h"


int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int runs = 7;

    DecodeSkinForFloor();  // warm the caches once
    const double floorMs = MedianMilliseconds(runs, DecodeSkinForFloor);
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
