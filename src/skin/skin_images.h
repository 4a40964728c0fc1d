// The skin's images by PNG id, shared by every panel while any lives.
#pragma once

#include <windows.h>

#include "skin/image_ex.h"

// How an image of the set is kept.
enum class SkinForm {
    Rescaled,   // CImageEx at the display's scale
    Unscaled,   // CImageEx at its design size
    GdiBitmap,  // GDI+ bitmap at the display's scale (slider parts)
};

struct SkinImageEntry {
    UINT id;
    SkinForm form;
};

// The page canvas that the controls of the main pages paint their background from.
constexpr UINT kCanvasImage = 2000;

// Every image of the set.
const SkinImageEntry* SkinImageTable();
size_t SkinImageCount();

// Opens the set. Each image loads from the current resource instance when it is first asked
// for, so a page pays for the images it shows and no more; a missing image stays empty. A
// rescaled one has its size then and its pixels when first drawn or read: the states a page
// does not show cost no rescale.
void LoadSkinImages();
// Deletes every image of the set and closes it.
void FreeSkinImages();
// Deletes the GDI+ bitmaps alone and refuses new ones: they cannot outlive GDI+, which the
// other images do. Reopening gives them again while the set is open.
void FreeSkinBitmaps();
void ReopenSkinBitmaps();
// The image of the set (empty when it did not load), or null when the set is not open or
// the id is not one of its CImageEx images.
CImageEx* SkinImage(UINT id);
// The GDI+ bitmap of the set, or null.
Gdiplus::Bitmap* SkinBitmap(UINT id);
bool SkinImagesLoaded();
// The bytes of the pixels of the images loaded so far (4 a pixel).
size_t SkinLoadedPixelBytes();

// Image sets of other DPIs than the display's, for pages on another monitor. The functions
// above work on the set selected last; null selects the display's own. A set is loaded at the
// scale factors in force when its images are first asked for.
struct CSkinImageStore;
CSkinImageStore* NewSkinImageStore();
// Frees its images and deletes it (never the display's own).
void DeleteSkinImageStore(CSkinImageStore* pStore);
// Returns the set selected before (null: the display's own).
CSkinImageStore* SelectSkinImageStore(CSkinImageStore* pStore);
