#include "skin_images.h"

#include <gdiplus.h>

#include <map>

#include "afx/afxwin.h"

namespace {

const SkinImageEntry kTable[] = {
    // backgrounds, separators, label placeholder, check boxes, radios, preset and dialog
    // buttons, combo box, switches, logos, device and speaker-test pictures
    {2000, SkinForm::Rescaled}, {2064, SkinForm::Rescaled}, {2069, SkinForm::Rescaled},
    {2001, SkinForm::Rescaled}, {2057, SkinForm::Rescaled}, {1006, SkinForm::Rescaled},
    {2002, SkinForm::Rescaled}, {2003, SkinForm::Rescaled}, {2004, SkinForm::Rescaled},
    {2005, SkinForm::Rescaled}, {2006, SkinForm::Rescaled}, {2007, SkinForm::Rescaled},
    {2008, SkinForm::Rescaled}, {2009, SkinForm::Rescaled}, {2010, SkinForm::Rescaled},
    {2011, SkinForm::Rescaled}, {2012, SkinForm::Rescaled}, {2013, SkinForm::Rescaled},
    {2014, SkinForm::Rescaled}, {2015, SkinForm::Rescaled}, {2016, SkinForm::Rescaled},
    {2017, SkinForm::Rescaled}, {2018, SkinForm::Rescaled}, {2019, SkinForm::Rescaled},
    {2020, SkinForm::Rescaled}, {2021, SkinForm::Rescaled}, {2022, SkinForm::Rescaled},
    {2023, SkinForm::Rescaled}, {2024, SkinForm::Rescaled}, {2058, SkinForm::Rescaled},
    {2059, SkinForm::Rescaled}, {2060, SkinForm::Rescaled}, {2061, SkinForm::Rescaled},
    {2025, SkinForm::Rescaled}, {2026, SkinForm::Rescaled}, {2027, SkinForm::Rescaled},
    {2028, SkinForm::Rescaled}, {2062, SkinForm::Rescaled}, {2063, SkinForm::Rescaled},
    {2029, SkinForm::Rescaled}, {2030, SkinForm::Rescaled}, {2031, SkinForm::Rescaled},
    {2032, SkinForm::Rescaled}, {1565, SkinForm::Rescaled}, {1833, SkinForm::Rescaled},
    {2044, SkinForm::Rescaled}, {2065, SkinForm::Rescaled}, {2066, SkinForm::Rescaled},
    {2070, SkinForm::Rescaled}, {2071, SkinForm::Rescaled}, {2075, SkinForm::Rescaled},
    {2076, SkinForm::Rescaled}, {1093, SkinForm::Rescaled}, {1094, SkinForm::Rescaled},
    {1095, SkinForm::Rescaled}, {2077, SkinForm::Rescaled}, {1943, SkinForm::Rescaled},
    {1944, SkinForm::Rescaled}, {1945, SkinForm::Rescaled}, {1946, SkinForm::Rescaled},
    {1947, SkinForm::Rescaled}, {1948, SkinForm::Rescaled}, {1949, SkinForm::Rescaled},
    {1950, SkinForm::Rescaled}, {1951, SkinForm::Rescaled}, {1952, SkinForm::Rescaled},
    {1953, SkinForm::Rescaled}, {1954, SkinForm::Rescaled}, {1955, SkinForm::Rescaled},
    {1956, SkinForm::Rescaled}, {1957, SkinForm::Rescaled}, {1958, SkinForm::Rescaled},
    {1959, SkinForm::Rescaled},
    // large device pictures keep their design size
    {2081, SkinForm::Unscaled}, {2082, SkinForm::Unscaled}, {2083, SkinForm::Unscaled},
    {2084, SkinForm::Unscaled},
    // slider tracks, filled parts and thumbs, drawn by the control library with GDI+
    {2034, SkinForm::GdiBitmap}, {2035, SkinForm::GdiBitmap}, {2033, SkinForm::GdiBitmap},
    {2037, SkinForm::GdiBitmap}, {2049, SkinForm::GdiBitmap}, {2050, SkinForm::GdiBitmap},
    {2051, SkinForm::GdiBitmap}, {2052, SkinForm::GdiBitmap}, {2053, SkinForm::GdiBitmap},
    {2054, SkinForm::GdiBitmap}, {2055, SkinForm::GdiBitmap}, {2056, SkinForm::GdiBitmap},
    {2041, SkinForm::GdiBitmap}, {2042, SkinForm::GdiBitmap}, {2040, SkinForm::GdiBitmap},
    {2043, SkinForm::GdiBitmap}, {2038, SkinForm::GdiBitmap}, {2039, SkinForm::GdiBitmap},
};

std::map<UINT, CImageEx*> g_images;
std::map<UINT, Gdiplus::Bitmap*> g_bitmaps;
bool g_bLoaded = false;
bool g_bBitmapsOpen = false;
// The module the set was opened from: every image comes from it, whenever it is asked for.
HINSTANCE g_hSource = nullptr;

const SkinImageEntry* FindEntry(UINT id, bool bBitmap)
{
    for (const SkinImageEntry& e : kTable)
        if (e.id == id) return (e.form == SkinForm::GdiBitmap) == bBitmap ? &e : nullptr;
    return nullptr;
}

}  // namespace

const SkinImageEntry* SkinImageTable() { return kTable; }

size_t SkinImageCount() { return sizeof(kTable) / sizeof(kTable[0]); }

void LoadSkinImages()
{
    FreeSkinImages();
    g_hSource = AfxGetResourceHandle();
    g_bLoaded = g_bBitmapsOpen = true;
}

void FreeSkinBitmaps()
{
    for (auto& [id, bitmap] : g_bitmaps) delete bitmap;
    g_bitmaps.clear();
    g_bBitmapsOpen = false;
}

void ReopenSkinBitmaps() { g_bBitmapsOpen = g_bLoaded; }

void FreeSkinImages()
{
    for (auto& [id, image] : g_images) delete image;
    g_images.clear();
    FreeSkinBitmaps();
    g_bLoaded = false;
}

CImageEx* SkinImage(UINT id)
{
    auto it = g_images.find(id);
    if (it != g_images.end()) return it->second;
    const SkinImageEntry* e = g_bLoaded ? FindEntry(id, false) : nullptr;
    if (!e) return nullptr;
    auto* image = new CImageEx;
    if (e->form == SkinForm::Rescaled) image->LoadFromResource(g_hSource, id);
    else image->LoadFromResourceUnscaled(g_hSource, id);
    g_images[id] = image;
    return image;
}

Gdiplus::Bitmap* SkinBitmap(UINT id)
{
    auto it = g_bitmaps.find(id);
    if (it != g_bitmaps.end()) return it->second;
    if (!g_bBitmapsOpen || !FindEntry(id, true)) return nullptr;
    // One that cannot load stays missing, as an image stays empty.
    return g_bitmaps[id] = LoadScaledBitmap(g_hSource, id);
}

bool SkinImagesLoaded() { return g_bLoaded; }

size_t SkinLoadedPixelBytes()
{
    size_t total = 0;
    for (const auto& [id, image] : g_images)
        if (!image->IsNull()) total += static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight()) * 4;
    for (const auto& [id, bitmap] : g_bitmaps)
        if (bitmap) total += static_cast<size_t>(bitmap->GetWidth()) * bitmap->GetHeight() * 4;
    return total;
}
