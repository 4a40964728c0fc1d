#include "skin_images.h"

#include <gdiplus.h>

#include <map>
#include <new>

#include "afx/afxwin.h"

struct CSkinImageStore {
    std::map<UINT, CImageEx*> images;
    std::map<UINT, Gdiplus::Bitmap*> bitmaps;
    bool bLoaded = false;
    bool bBitmapsOpen = false;
    // The module the set was opened from: every image comes from it, whenever it is asked for.
    HINSTANCE hSource = nullptr;
};

namespace {

// clang-format off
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
// clang-format on

// The set the process's display DPI gives, and the one in use (another DPI's while a page
// at that DPI is laid out or handles a message).
CSkinImageStore g_firstStore;
CSkinImageStore* g_pStore = &g_firstStore;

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
    g_pStore->hSource = AfxGetResourceHandle();
    g_pStore->bLoaded = g_pStore->bBitmapsOpen = true;
}

void FreeSkinBitmaps()
{
    for (auto& [id, bitmap] : g_pStore->bitmaps) delete bitmap;
    g_pStore->bitmaps.clear();
    g_pStore->bBitmapsOpen = false;
}

void ReopenSkinBitmaps() { g_pStore->bBitmapsOpen = g_pStore->bLoaded; }

void FreeSkinImages()
{
    for (auto& [id, image] : g_pStore->images) delete image;
    g_pStore->images.clear();
    FreeSkinBitmaps();
    g_pStore->bLoaded = false;
}

CImageEx* SkinImage(UINT id)
{
    auto it = g_pStore->images.find(id);
    if (it != g_pStore->images.end()) return it->second;
    const SkinImageEntry* e = g_pStore->bLoaded ? FindEntry(id, false) : nullptr;
    if (!e) return nullptr;
    auto* image = new CImageEx;
    if (e->form == SkinForm::Rescaled) image->LoadFromResourceOnFirstUse(g_pStore->hSource, id);
    else image->LoadFromResourceUnscaled(g_pStore->hSource, id);
    g_pStore->images[id] = image;
    return image;
}

Gdiplus::Bitmap* SkinBitmap(UINT id)
{
    auto it = g_pStore->bitmaps.find(id);
    if (it != g_pStore->bitmaps.end()) return it->second;
    if (!g_pStore->bBitmapsOpen || !FindEntry(id, true)) return nullptr;
    // One that cannot load stays missing, as an image stays empty.
    return g_pStore->bitmaps[id] = LoadScaledBitmap(g_pStore->hSource, id);
}

bool SkinImagesLoaded() { return g_pStore->bLoaded; }

size_t SkinLoadedPixelBytes()
{
    size_t total = 0;
    for (const auto& [id, image] : g_pStore->images)
        if (!image->IsNull())
            total += static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight()) * 4;
    for (const auto& [id, bitmap] : g_pStore->bitmaps)
        if (bitmap) total += static_cast<size_t>(bitmap->GetWidth()) * bitmap->GetHeight() * 4;
    return total;
}

CSkinImageStore* NewSkinImageStore() { return new (std::nothrow) CSkinImageStore; }

void DeleteSkinImageStore(CSkinImageStore* pStore)
{
    if (!pStore || pStore == &g_firstStore) return;
    CSkinImageStore* pPrevious = SelectSkinImageStore(pStore);
    FreeSkinImages();
    SelectSkinImageStore(pPrevious == pStore ? nullptr : pPrevious);
    delete pStore;
}

CSkinImageStore* SelectSkinImageStore(CSkinImageStore* pStore)
{
    CSkinImageStore* pPrevious = g_pStore;
    g_pStore = pStore ? pStore : &g_firstStore;
    return pPrevious == &g_firstStore ? nullptr : pPrevious;
}
