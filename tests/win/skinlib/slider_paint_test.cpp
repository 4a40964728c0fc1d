// Slider pixels. A slider in each state and at several positions shows exactly what a plain
// GDI+ drawing of its images over the background shows, and a drag painted step by step leaves
// the same pixels on the screen, in the slider and in its hint, as painting it anew would.
#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

// GDI+ blends a part's straight colours once; the slider premultiplies them when the part is
// set and AlphaBlend blends those, rounding twice: a translucent pixel (a rim, a track drawn
// with an opacity) comes out up to two levels higher in a channel, never more. Opaque pixels and
// the background are exact.
constexpr int kTolerance = 2;

Gdiplus::ARGB Argb(int a, int r, int g, int b)
{
    return (static_cast<Gdiplus::ARGB>(a) << 24) | (static_cast<Gdiplus::ARGB>(r) << 16) |
           (static_cast<Gdiplus::ARGB>(g) << 8) | static_cast<Gdiplus::ARGB>(b);
}

// A part of a slider, coloured by a function of the coordinates along and across its length.
std::unique_ptr<Gdiplus::Bitmap> MakeBitmap(bool bVertical, int nAlong, int nAcross,
                                            const std::function<Gdiplus::ARGB(int, int)>& colour)
{
    const int w = bVertical ? nAcross : nAlong, h = bVertical ? nAlong : nAcross;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data = {};
    bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data);
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Gdiplus::ARGB*>(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride);
        for (int x = 0; x < w; ++x) row[x] = bVertical ? colour(y, x) : colour(x, y);
    }
    bitmap->UnlockBits(&data);
    return bitmap;
}

// A track or filled part: its ends (as long as half its thickness) patterned along and across,
// its middle (which is stretched) the same all along; translucent at the long edges and clear
// at the corners.
std::unique_ptr<Gdiplus::Bitmap> MakeBar(bool bVertical, int nAlong, int nAcross, int r, int g, int b)
{
    const int nEnd = (nAcross + 1) / 2;
    return MakeBitmap(bVertical, nAlong, nAcross, [=](int along, int across) {
        const bool bEdge = across == 0 || across == nAcross - 1;
        const bool bEnd = along < nEnd || along >= nAlong - nEnd;
        const int a = (bEdge && (along == 0 || along == nAlong - 1)) ? 0 : bEdge ? 96 : 255;
        const int shade = bEnd ? 7 * along % 64 : 0;
        return Argb(a, (r + shade) & 0xFF, (g + 5 * across) & 0xFF, (b + shade / 2) & 0xFF);
    });
}

// A thumb patterned all over, translucent at its rim and clear at its corners.
std::unique_ptr<Gdiplus::Bitmap> MakeThumb(bool bVertical, int nSide, int r, int g, int b)
{
    return MakeBitmap(bVertical, nSide, nSide, [=](int along, int across) {
        const bool bRimAlong = along == 0 || along == nSide - 1, bRimAcross = across == 0 || across == nSide - 1;
        const int a = (bRimAlong && bRimAcross) ? 0 : (bRimAlong || bRimAcross) ? 150 : 255;
        return Argb(a, (r + 9 * along) & 0xFF, (g + 11 * across) & 0xFF, b);
    });
}

enum class State { Normal, Disabled, Hover, Pressed, Focused };

const char* StateName(State s)
{
    switch (s) {
    case State::Normal: return "normal";
    case State::Disabled: return "disabled";
    case State::Hover: return "hover";
    case State::Pressed: return "pressed";
    case State::Focused: return "focused";
    }
    return "?";
}

// The images of a slider at one scale. Index: the library's state (0 normal, 1 disabled,
// 3 pressed, 4 focused); hover has none of its own.
struct Look {
    int across = 0;     // thickness of track and filled part
    int barLength = 0;  // their length
    int thumb = 0;      // side of the thumb
    std::unique_ptr<Gdiplus::Bitmap> track[2], fill[2], thumbs[5];
    POINT barOffset = {0, 0};
    POINT pressedOffset = {-1, -1};  // the pressed thumb is two pixels larger

    Look(bool bVertical, int nScalePercent, int nCross)
    {
        auto scaled = [&](int n) { return (n * nScalePercent + 50) / 100; };
        across = scaled(9);
        barLength = scaled(40);
        thumb = scaled(11);
        track[0] = MakeBar(bVertical, barLength, across, 40, 60, 200);
        track[1] = MakeBar(bVertical, barLength, across, 120, 120, 120);
        fill[0] = MakeBar(bVertical, barLength, across, 20, 200, 40);
        fill[1] = MakeBar(bVertical, barLength, across, 160, 170, 160);
        thumbs[0] = MakeThumb(bVertical, thumb, 10, 30, 220);
        thumbs[1] = MakeThumb(bVertical, thumb, 90, 90, 90);
        thumbs[3] = MakeThumb(bVertical, thumb + 2, 200, 20, 30);
        thumbs[4] = MakeThumb(bVertical, thumb, 220, 200, 10);
        // The bars start two pixels into the length and lie across as the thumb does.
        const int nAcrossAt = (nCross - across + 1) / 2;
        barOffset = bVertical ? POINT{nAcrossAt, 2} : POINT{2, nAcrossAt};
    }

    void Apply(CWnd* pSlider, BYTE nTrackAlpha) const
    {
        for (int state : {0, 1}) {
            EXPECT_TRUE(SetGdiPlusImage(pSlider, CRVGUI_GROUP_TRACK, state, track[state].get()));
            EXPECT_TRUE(SetGdiPlusImage(pSlider, CRVGUI_GROUP_FILLED, state, fill[state].get()));
            POINT offset = barOffset;
            EXPECT_TRUE(SetImageParamer(pSlider, CRVGUI_GROUP_TRACK, state, &offset, 0, nTrackAlpha));
            EXPECT_TRUE(SetImageParamer(pSlider, CRVGUI_GROUP_FILLED, state, &offset, 0, 255));
        }
        for (int state : {0, 1, 3, 4})
            EXPECT_TRUE(SetGdiPlusImage(pSlider, CRVGUI_GROUP_THUMB, state, thumbs[state].get()));
        POINT offset = pressedOffset;
        EXPECT_TRUE(SetImageParamer(pSlider, CRVGUI_GROUP_THUMB, 3, &offset, 0, 255));
    }
};

struct Case {
    const char* name;
    bool bVertical;
    bool bMirrored;
    int nScale;  // percent
    int cx, cy;
    int first, last;
    int nFillStart;  // -1: none set
    BYTE nTrackAlpha;
};

// Where the slider puts its thumb, from the rules its header gives: the thumb's travel is the
// length less the thumb, positions spread evenly over it, the thumb centred across.
struct Geometry {
    int length, cross, lead, thumbCross;
    int Centre(int nThumb) const { return lead + nThumb / 2; }
};

Geometry ThumbAt(const Case& c, const Look& look, int nPos)
{
    Geometry g;
    g.length = c.bVertical ? c.cy : c.cx;
    g.cross = c.bVertical ? c.cx : c.cy;
    const int travel = g.length - look.thumb;
    g.lead = static_cast<int>(std::lround(static_cast<double>(nPos - c.first) / (c.last - c.first) * travel));
    g.thumbCross = (g.cross - look.thumb + 1) / 2;
    return g;
}

// Draws a part into a rectangle of the slider's logical coordinates: in a mirrored slider
// (nMirrorWidth, its width) the part is flipped and placed from the right. (Not by a flipping
// transform: Wine's GDI+ puts images drawn through one a pixel off.)
class ImagePainter {
public:
    ImagePainter(Gdiplus::Graphics& g, int nMirrorWidth) : m_g(g), m_nMirrorWidth(nMirrorWidth) {}

    void Draw(Gdiplus::Bitmap& part, Gdiplus::Rect dest, Gdiplus::Rect src, BYTE nAlpha = 255)
    {
        Gdiplus::Bitmap* pImage = &part;
        if (m_nMirrorWidth) {
            auto& flipped = m_flipped[&part];
            if (!flipped) {
                flipped.reset(part.Clone(0, 0, part.GetWidth(), part.GetHeight(), PixelFormat32bppARGB));
                flipped->RotateFlip(Gdiplus::RotateNoneFlipX);
            }
            pImage = flipped.get();
            dest.X = m_nMirrorWidth - dest.X - dest.Width;
            src.X = static_cast<INT>(part.GetWidth()) - src.X - src.Width;
        }
        Gdiplus::ColorMatrix matrix = {
            {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, nAlpha / 255.0f, 0}, {0, 0, 0, 0, 1}}};
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix);
        m_g.DrawImage(pImage, dest, src.X, src.Y, src.Width, src.Height, Gdiplus::UnitPixel, &attributes);
    }
    void Clip(Gdiplus::Rect rc)
    {
        if (m_nMirrorWidth) rc.X = m_nMirrorWidth - rc.X - rc.Width;
        m_g.SetClip(rc);
    }

private:
    Gdiplus::Graphics& m_g;
    const int m_nMirrorWidth;
    std::map<Gdiplus::Bitmap*, std::unique_ptr<Gdiplus::Bitmap>> m_flipped;
};

// A bar drawn along the length from its offset to the end: its ends at their size, its middle
// stretched.
void DrawBar(ImagePainter& painter, Gdiplus::Bitmap& bar, POINT offset, int nLength, bool bVertical, BYTE nAlpha)
{
    const int srcLength = static_cast<int>(bVertical ? bar.GetHeight() : bar.GetWidth());
    const int across = static_cast<int>(bVertical ? bar.GetWidth() : bar.GetHeight());
    const int start = bVertical ? offset.y : offset.x;
    const int destLength = nLength - start;
    const int end = std::min((across + 1) / 2, srcLength / 3), destEnd = std::min(end, destLength / 2);
    auto piece = [&](int s0, int s1, int d0, int d1) {
        if (s1 <= s0 || d1 <= d0) return;
        if (bVertical)
            painter.Draw(bar, Gdiplus::Rect(offset.x, start + d0, across, d1 - d0),
                         Gdiplus::Rect(0, s0, across, s1 - s0), nAlpha);
        else
            painter.Draw(bar, Gdiplus::Rect(start + d0, offset.y, d1 - d0, across),
                         Gdiplus::Rect(s0, 0, s1 - s0, across), nAlpha);
    };
    if (destLength == srcLength) {
        piece(0, srcLength, 0, destLength);
        return;
    }
    piece(0, end, 0, destEnd);
    piece(end, srcLength - end, destEnd, destLength - destEnd);
    piece(srcLength - end, srcLength, destLength - destEnd, destLength);
}

// The slider as GDI+ draws its images: the parent's background, the track, the filled part from
// its start to the thumb's centre, the thumb; in a mirrored slider all of that from the right.
Pixels Reference(const Case& c, const Look& look, int nPos, State state,
                 const std::function<COLORREF(int, int)>& behind)
{
    Gdiplus::Bitmap canvas(c.cx, c.cy, PixelFormat32bppARGB);
    {
        Gdiplus::Rect all(0, 0, c.cx, c.cy);
        Gdiplus::BitmapData data = {};
        canvas.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data);
        for (int y = 0; y < c.cy; ++y) {
            auto* row = reinterpret_cast<Gdiplus::ARGB*>(static_cast<BYTE*>(data.Scan0) +
                                                         static_cast<ptrdiff_t>(y) * data.Stride);
            for (int x = 0; x < c.cx; ++x) {
                const COLORREF colour = behind(x, y);
                row[x] = Argb(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
            }
        }
        canvas.UnlockBits(&data);
    }
    {
        Gdiplus::Graphics g(&canvas);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        ImagePainter painter(g, c.bMirrored ? c.cx : 0);
        const bool bDisabled = state == State::Disabled;
        const Geometry geo = ThumbAt(c, look, nPos);
        DrawBar(painter, *look.track[bDisabled], look.barOffset, geo.length, c.bVertical, c.nTrackAlpha);

        const int centre = geo.Centre(look.thumb);
        const int start = c.nFillStart >= 0 ? c.nFillStart : (c.bVertical ? geo.length : 0);
        const int low = std::min(start, centre), high = std::max(start, centre);
        if (high > low) {
            painter.Clip(c.bVertical ? Gdiplus::Rect(0, low, c.cx, high - low)
                                     : Gdiplus::Rect(low, 0, high - low, c.cy));
            DrawBar(painter, *look.fill[bDisabled], look.barOffset, geo.length, c.bVertical, 255);
            g.ResetClip();
        }

        const int thumbState = bDisabled ? 1 : state == State::Pressed ? 3 : state == State::Focused ? 4 : 0;
        Gdiplus::Bitmap& thumb = *look.thumbs[thumbState];
        const POINT offset = thumbState == 3 ? look.pressedOffset : POINT{0, 0};
        const int x = (c.bVertical ? geo.thumbCross : geo.lead) + offset.x;
        const int y = (c.bVertical ? geo.lead : geo.thumbCross) + offset.y;
        const int w = static_cast<int>(thumb.GetWidth()), h = static_cast<int>(thumb.GetHeight());
        painter.Draw(thumb, Gdiplus::Rect(x, y, w, h), Gdiplus::Rect(0, 0, w, h));
    }
    Pixels out;
    out.width = c.cx;
    out.height = c.cy;
    Gdiplus::Rect all(0, 0, c.cx, c.cy);
    Gdiplus::BitmapData data = {};
    canvas.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data);
    for (int y = 0; y < c.cy; ++y) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) +
                                                         static_cast<ptrdiff_t>(y) * data.Stride);
        out.data.insert(out.data.end(), row, row + c.cx);
    }
    canvas.UnlockBits(&data);
    return out;
}

// Empty when every pixel matches within the tolerance; else how many differ, the largest
// difference and the first pixel that differs.
std::string Differences(const Pixels& got, const Pixels& want, int nTolerance)
{
    if (got.width != want.width || got.height != want.height || got.data.size() != want.data.size())
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    int nWrong = 0, nLargest = 0;
    std::ostringstream first;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const COLORREF a = got.At(x, y), b = want.At(x, y);
            const int d = std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                                    std::abs(GetBValue(a) - GetBValue(b))});
            nLargest = std::max(nLargest, d);
            if (d <= nTolerance) continue;
            if (nWrong++ == 0)
                first << " first at (" << x << ", " << y << "): " << std::hex << a << " instead of " << b << std::dec;
        }
    if (nWrong == 0) return "";
    return std::to_string(nWrong) + " pixels differ, by up to " + std::to_string(nLargest) + first.str();
}

class SliderPaintTest : public ::testing::Test {
protected:
    SliderPaintTest()
    {
        parent.background = background.get();
        parent.origin = kOrigin;
    }

    ControlPtr Make(const Case& c, const Look& look)
    {
        ControlPtr slider =
            Place(parent, CreateSlider(parent.wnd(), c.bVertical ? CRVGUI_SLIDER_VERTICAL : CRVGUI_SLIDER_HORIZONTAL),
                  120, 30, 4, c.cx, c.cy);
        EXPECT_NE(slider, nullptr);
        if (!slider) return slider;
        EXPECT_TRUE(SetBackgroundImage(slider.get(), background.get(), &parent.origin));
        if (c.bMirrored)
            SetWindowLongPtrW(slider->m_hWnd, GWL_EXSTYLE,
                              GetWindowLongPtrW(slider->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        look.Apply(slider.get(), c.nTrackAlpha);
        SliderSetRange(slider.get(), c.first, c.last);
        if (c.nFillStart >= 0) SliderUpperStartPos(slider.get(), c.nFillStart);
        return slider;
    }

    // The background the parent shows behind the control's pixel (x, y).
    std::function<COLORREF(int, int)> Behind(HWND hCtrl) const
    {
        const POINT at = PhysicalOffset(hCtrl, parent.hwnd());
        return [at](int x, int y) { return PatternColour(at.x + x - kOrigin.x, at.y + y - kOrigin.y); };
    }

    // Client coordinates (logical, as mouse messages carry them) of a point on the thumb.
    static LPARAM OnThumb(const Case& c, const Look& look, int nPos)
    {
        const Geometry g = ThumbAt(c, look, nPos);
        const int along = g.Centre(look.thumb), across = g.cross / 2;
        return c.bVertical ? MAKELPARAM(across, along) : MAKELPARAM(along, across);
    }

    static constexpr POINT kOrigin = {-7, -5};
    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
    std::unique_ptr<CImage> background = PatternImage(420, 320);
};

constexpr POINT SliderPaintTest::kOrigin;

TEST_F(SliderPaintTest, EveryStateAndPositionLooksAsGdiPlusDrawsTheImages)
{
    // clang-format off
    const Case cases[] = {
        {"horizontal", false, false, 100, 161, 28, 0, 100, -1, 255},
        {"horizontal, centred fill, translucent track", false, false, 100, 161, 28, -50, 50, 80, 160},
        {"vertical band", true, false, 100, 11, 195, 60, -60, -1, 255},
        {"horizontal at 150 %", false, false, 150, 241, 42, 0, 100, -1, 255},
        {"vertical at 150 %, centred fill", true, false, 150, 17, 293, 60, -60, 146, 255},
        {"horizontal mirrored", false, true, 100, 161, 28, 0, 100, -1, 255},
        {"horizontal mirrored at 150 %, centred fill", false, true, 150, 241, 42, -50, 50, 120, 200},
    };
    // clang-format on
    const State states[] = {State::Normal, State::Disabled, State::Hover, State::Pressed, State::Focused};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Look look(c.bVertical, c.nScale, c.bVertical ? c.cx : c.cy);
        ControlPtr slider = Make(c, look);
        ASSERT_NE(slider, nullptr);
        HWND hWnd = slider->m_hWnd;
        const auto behind = Behind(hWnd);
        const int span = c.last - c.first, unit = span > 0 ? 1 : -1;
        const int positions[] = {c.first, c.first + span / 3, c.first + span / 2 + unit, c.last - unit, c.last};
        for (State state : states) {
            for (int pos : positions) {
                SCOPED_TRACE(std::string(StateName(state)) + " at " + std::to_string(pos));
                // The state is taken where the thumb is, painted, and then the position set:
                // its paint repaints only what the move changed.
                const int from = SliderGetPos(slider.get());
                switch (state) {
                case State::Disabled: EnableWindow(hWnd, FALSE); break;
                case State::Hover: SendMessageW(hWnd, WM_MOUSEMOVE, 0, OnThumb(c, look, from)); break;
                case State::Pressed: SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, OnThumb(c, look, from)); break;
                case State::Focused: FocusWithTab(hWnd); break;
                case State::Normal: break;
                }
                UpdateWindow(hWnd);
                SliderSetPos(slider.get(), pos);
                UpdateWindow(hWnd);
                ASSERT_EQ(SliderGetPos(slider.get()), pos);
                const Pixels want = Reference(c, look, pos, state, behind);
                EXPECT_EQ(Differences(CaptureWindowDc(hWnd), want, kTolerance), "") << "moved";
                EXPECT_EQ(Differences(Capture(hWnd), want, kTolerance), "") << "printed";
                RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                EXPECT_EQ(Differences(CaptureWindowDc(hWnd), want, kTolerance), "") << "painted";
                switch (state) {
                case State::Disabled: EnableWindow(hWnd, TRUE); break;
                case State::Hover: SendMessageW(hWnd, WM_MOUSELEAVE, 0, 0); break;
                case State::Pressed:
                    SendMessageW(hWnd, WM_LBUTTONUP, 0, OnThumb(c, look, pos));
                    SetFocus(parent.hwnd());  // the press took the focus
                    break;
                case State::Focused: SetFocus(parent.hwnd()); break;
                case State::Normal: break;
                }
            }
        }
    }
}

// A drag paints as it goes: after each step the slider and its hint show what painting them
// anew shows, and the hint sits and sizes as a hint shown afresh for that position does.
TEST_F(SliderPaintTest, DragStepsLeaveWhatAFullRepaintShows)
{
    // clang-format off
    const Case cases[] = {
        {"vertical band", true, false, 100, 11, 195, 60, -60, -1, 255},
        {"horizontal mirrored at 150 %, centred fill", false, true, 150, 241, 42, -50, 50, 120, 200},
        {"horizontal", false, false, 100, 161, 28, 0, 100, -1, 255},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Look look(c.bVertical, c.nScale, c.bVertical ? c.cx : c.cy);
        ControlPtr slider = Make(c, look);
        ASSERT_NE(slider, nullptr);
        HWND hWnd = slider->m_hWnd;
        // Without a focused thumb of its own the slider draws a focus rectangle around the
        // thumb, which moves with it.
        SetGdiPlusImage(slider.get(), CRVGUI_GROUP_THUMB, 4, nullptr);
        SendMessageW(hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        ASSERT_EQ(SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
        SliderSetPos(slider.get(), c.first + (c.last - c.first) / 4);
        testing_support::PumpMessages(20);

        const Geometry g = ThumbAt(c, look, SliderGetPos(slider.get()));
        const int grab = g.Centre(look.thumb);
        auto at = [&](int along) {
            return c.bVertical ? MAKELPARAM(g.cross / 2, static_cast<WORD>(static_cast<SHORT>(along)))
                               : MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(along)), g.cross / 2);
        };
        FocusWithTab(hWnd);  // a press keeps the keyboard's focus look
        SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(grab));
        HWND hHint = testing_support::FindShownWindow(L"CrvGuiSliderHint");
        ASSERT_NE(hHint, nullptr);
        // At a checkpoint the thumb is let go and pressed again where it is: the hint shown
        // afresh must sit, size and look as the hint the steps brought there.
        auto checkAfresh = [&]() {
            SCOPED_TRACE("hint shown afresh");
            RECT rcStepped, rcFresh;
            GetWindowRect(hHint, &rcStepped);
            const Pixels stepped = CaptureWindowDc(hHint);
            const int pos = SliderGetPos(slider.get());
            SendMessageW(hWnd, WM_LBUTTONUP, 0, OnThumb(c, look, pos));
            EXPECT_FALSE(IsWindowVisible(hHint));
            UpdateWindow(hWnd);
            EXPECT_EQ(Differences(CaptureWindowDc(hWnd), Capture(hWnd), 0), "") << "released";
            SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, OnThumb(c, look, pos));
            EXPECT_EQ(SliderGetPos(slider.get()), pos);
            EXPECT_TRUE(IsWindowVisible(hHint));
            GetWindowRect(hHint, &rcFresh);
            EXPECT_TRUE(EqualRect(&rcStepped, &rcFresh))
                << rcStepped.left << "," << rcStepped.top << " " << rcStepped.right - rcStepped.left << "x"
                << rcStepped.bottom - rcStepped.top << " instead of " << rcFresh.left << "," << rcFresh.top << " "
                << rcFresh.right - rcFresh.left << "x" << rcFresh.bottom - rcFresh.top;
            UpdateWindow(hHint);
            EXPECT_EQ(Differences(stepped, CaptureWindowDc(hHint), 0), "");
            return ThumbAt(c, look, pos).Centre(look.thumb);
        };
        // Single steps both ways, steps of a few pixels, no change, a jump to the far end and
        // past it (a wider or narrower value), back across the fill's start, past the near end;
        // the track's look changed in the middle of the drag, which the next steps show.
        constexpr int kFar = 1000, kNear = -1000, kCheck = 7777, kRelook = 8888;
        int along = grab, step = 0;
        for (int d : {1,    1,      2,  -1,  3, 0,     5,      kCheck, 40, kRelook, -7, 3,
                      kFar, kCheck, -3, -60, 9, kNear, kCheck, 2,      2,  25,      13, kCheck}) {
            if (d == kCheck) {
                along = checkAfresh();
                continue;
            }
            if (d == kRelook) {
                POINT offset = {0, 0};
                for (int state = 0; state < 5; ++state)
                    SetImageParamer(slider.get(), CRVGUI_GROUP_TRACK, state, &offset, 0, 128);
                continue;
            }
            along = d == kFar ? g.length + 50 : d == kNear ? -50 : along + d;
            SCOPED_TRACE("step " + std::to_string(step++) + " to " + std::to_string(along));
            SendMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(along));
            // What the screen shows once the pending paints are done.
            UpdateWindow(hWnd);
            UpdateWindow(hHint);
            EXPECT_EQ(Differences(CaptureWindowDc(hWnd), Capture(hWnd), 0), "") << "slider";
            EXPECT_EQ(Differences(CaptureWindowDc(hHint), Capture(hHint), 0), "") << "hint";
            if (d == kFar || d == kNear) along = d == kFar ? g.length : 0;
        }
        SendMessageW(hWnd, WM_LBUTTONUP, 0, at(along));

        // Positions the program sets are painted at the next WM_PAINT, as the user's are.
        const int span = c.last - c.first;
        for (int set :
             {c.first + span / 2, c.first + span / 2 + (span > 0 ? 1 : -1), c.last, c.first, c.first + span / 5}) {
            SCOPED_TRACE("set to " + std::to_string(set));
            SliderSetPos(slider.get(), set);
            UpdateWindow(hWnd);
            EXPECT_EQ(Differences(CaptureWindowDc(hWnd), Capture(hWnd), 0), "");
        }
        // And the keyboard's, focused.
        SetFocus(hWnd);
        UpdateWindow(hWnd);
        for (UINT vk : {VK_RIGHT, VK_DOWN, VK_NEXT, VK_END, VK_LEFT, VK_HOME, VK_PRIOR}) {
            SCOPED_TRACE("key " + std::to_string(vk));
            SendKey(hWnd, vk);
            UpdateWindow(hWnd);
            EXPECT_EQ(Differences(CaptureWindowDc(hWnd), Capture(hWnd), 0), "");
        }
        SetFocus(parent.hwnd());
    }
}

}  // namespace

namespace {

// A parent that updates the slider while answering the colour message of the slider's own
// paint: the paint inside the paint must not draw into the buffer the outer one is using.
WNDPROC g_parentProc = nullptr;
HWND g_updateOnColour = nullptr;

LRESULT CALLBACK UpdatingParentProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_CTLCOLORSTATIC && g_updateOnColour && reinterpret_cast<HWND>(lParam) == g_updateOnColour) {
        HWND hSlider = g_updateOnColour;
        g_updateOnColour = nullptr;
        UpdateWindow(hSlider);
    }
    return CallWindowProcW(g_parentProc, hWnd, uMsg, wParam, lParam);
}

TEST_F(SliderPaintTest, PaintInsideAPaintShowsTheWholeSlider)
{
    const Case c = {"vertical band", true, false, 100, 11, 195, 60, -60, -1, 255};
    const Look look(c.bVertical, c.nScale, c.cx);
    ControlPtr slider = Make(c, look);
    ASSERT_NE(slider, nullptr);
    HWND hWnd = slider->m_hWnd;
    // Pressed, the track looks different all along.
    SetGdiPlusImage(slider.get(), CRVGUI_GROUP_TRACK, 3, look.fill[0].get());
    SliderSetPos(slider.get(), 0);
    UpdateWindow(hWnd);
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpdatingParentProc)));
    // The press changes the look of the whole slider and leaves it to be painted; the first step
    // paints the moved part, and inside that paint the parent has all of it painted.
    SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, OnThumb(c, look, 0));
    g_updateOnColour = hWnd;
    SendMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.cx / 2, ThumbAt(c, look, 0).Centre(look.thumb) + 30));
    EXPECT_EQ(g_updateOnColour, nullptr);
    SetWindowLongPtrW(parent.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    EXPECT_EQ(Differences(CaptureWindowDc(hWnd), Capture(hWnd), 0), "");
    SendMessageW(hWnd, WM_LBUTTONUP, 0, 0);
}

}  // namespace
