// The control builders: converted rectangles, identifiers, the right-to-left styles, the
// images, colours, fonts, offsets and formats of every role, and the ownership of the controls
// by their panel.
#include <gtest/gtest.h>

#include <optional>

#include <functional>
#include <string>
#include <vector>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "skin/control_factory.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "afx_printers.h"
#include "empty_page.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

class ControlFactoryTest : public PageFixture {
protected:
    ControlFactoryTest() : PageFixture(1400, 1000) {}
    CGuiContainer* Panel(bool rtl = false)
    {
        if (rtl) SetWindowLongW(host.hwnd(), GWL_EXSTYLE, GetWindowLongW(host.hwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        CGuiContainer* panel = OpenEmptyPage(host.hwnd());
        if (panel) {
            panel->InitSkin();
            layout.emplace(panel->m_hWnd, &PanelProbe(panel).Canvas().origin, &PanelProbe(panel).Canvas().controls);
        }
        return panel;
    }
    void TearDown() override
    {
        layout.reset();
        PageFixture::TearDown();
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
    }
    static RECT Rect(CWnd* c)
    {
        RECT rc;
        GetWindowRect(c->m_hWnd, &rc);
        MapWindowPoints(nullptr, GetParent(c->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
        if (rc.left > rc.right) std::swap(rc.left, rc.right);
        return rc;
    }
    static LONG_PTR ExStyle(CWnd* c) { return GetWindowLongPtrW(c->m_hWnd, GWL_EXSTYLE); }

    std::optional<CLayoutScope> layout;
};

TEST_F(ControlFactoryTest, RectanglesScaleByTruncation)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    CWnd* slider = AddSlider(panel, 104, 20, 100, 0, 0);
    ASSERT_NE(slider, nullptr);
    RECT rc = Rect(slider);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 150);
    EXPECT_EQ(rc.right - rc.left, 451);
    EXPECT_EQ(rc.bottom - rc.top, 42);
    EXPECT_EQ(GetDlgCtrlID(slider->m_hWnd), 104);
    EXPECT_EQ(CWnd::FromHandlePermanent(slider->m_hWnd), slider);  // found from this module too

    for (float scale : {1.0f, 1.25f, 1.875f}) {
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = scale;
        CWnd* picture = AddLargePicture(panel, 77, 40, 60, 10, 10);
        ASSERT_NE(picture, nullptr);
        rc = Rect(picture);
        EXPECT_EQ(rc.right - rc.left, 271) << scale;
        EXPECT_EQ(rc.bottom - rc.top, 225) << scale;
        EXPECT_EQ(rc.left, static_cast<int>(40 * scale)) << scale;
        EXPECT_EQ(GetDlgCtrlID(picture->m_hWnd), -1);
    }
}

TEST_F(ControlFactoryTest, FixedRolesKeepTheirPlaceAndIdentifier)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        CWnd* ctrl;
        int id;
        RECT rect;
    };
    // clang-format off
    const Case cases[] = {
        {AddDeletePresetButton(panel, 9, 9, 70, 9, 9), 151, {460, 70, 498, 102}},
        {AddSavePresetButton(panel, 9, 9, 70, 9, 9), 152, {503, 70, 541, 102}},
        {AddShortSlider(panel, 108, 9, 300, 9, 9), 108, {140, 300, 266, 328}},
        {AddBandSlider(panel, 131, 83, 9, 9, 9), 131, {83, 160, 94, 355}},
        {AddTitleLabel(panel, 9, 9, 9, 9, 9), 1001, {0, 37, 580, 57}},
        {AddWideSeparator(panel, 9, 9, 400, 9, 9), -1, {1, 400, 654, 402}},
        {AddSwitch(panel, 102, 30, 40, 9, 9), 102, {30, 40, 102, 59}},
        {AddLogoImage(panel, 9, 9, 9, 9, 9, nullptr, nullptr, 4), -1, {20, 15, 430, 46}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_NE(c.ctrl, nullptr);
        EXPECT_EQ(GetDlgCtrlID(c.ctrl->m_hWnd), c.id);
        const RECT rc = Rect(c.ctrl);
        EXPECT_EQ(rc.left, c.rect.left) << c.id;
        EXPECT_EQ(rc.top, c.rect.top) << c.id;
        EXPECT_EQ(rc.right, c.rect.right) << c.id;
        EXPECT_EQ(rc.bottom, c.rect.bottom) << c.id;
        EXPECT_TRUE(IsWindowVisible(c.ctrl->m_hWnd));
    }
    // Each static comes to the top of its siblings as it is made, so a label paints over the
    // logo it overlaps as on the pages; a decorative control's -1 is kept whole.
    EXPECT_EQ(GetWindow(panel->m_hWnd, GW_CHILD), cases[7].ctrl->m_hWnd);
    EXPECT_EQ(GetWindowLongPtrW(cases[5].ctrl->m_hWnd, GWLP_ID), -1);
    EXPECT_EQ(AddLogoImage(panel, 9, 9, 9, 9, 9, nullptr, nullptr, 8), nullptr);
    EXPECT_EQ(PanelProbe(panel).Canvas().controls.size(), std::size(cases));
}

TEST_F(ControlFactoryTest, RightToLeftStyles)
{
    CGuiContainer* panel = Panel(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(GetWindowLongW(panel->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    const LONG_PTR rtl = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
    CWnd* sw = AddSwitch(panel, 102, 10, 10, 0, 0);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(ExStyle(sw) & rtl, 0);
    for (CWnd* c :
         {AddTextLabel(panel, 5, 10, 40, 100, 20), AddPresetCombo(panel, 150, 0, 80, 0, 0),
          AddDialogButton(panel, IDOK, 10, 0, 0, 0, nullptr, nullptr, L"OK"), AddNameEdit(panel, 0, 0, 0, 0, 0),
          AddCaption(panel, 0, 10, 300, 100, 20, nullptr, nullptr, L"x", true)}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ExStyle(c) & rtl, rtl);
    }
    // Check boxes take no style of their own.
    CWnd* box = AddCheckBox(panel, 103, 10, 400, 190, 29);
    EXPECT_EQ(ExStyle(box) & WS_EX_RTLREADING, 0);
}

// The table of roles, one row per builder: what each hands the control library, read back from
// the library itself. Positions and offsets are in design units; the check runs at 150 %, so
// every offset is converted too.
enum class Font { kNone, kNormal, kTitle, kBold, kLarge };
enum class Background { kDefault, kImage, kImageAndOrigin };  // what the builder takes

struct Image {
    int group, state;
    UINT id;
    UINT rtlId = 0;  // the image in a right-to-left panel, when it has one of its own
};
struct ImageParam {
    int group, state;
    POINT offset;
    BYTE alpha;
};
struct Text {
    int state;
    COLORREF colour;
    POINT offset;
    Font font;
    UINT format;
};
struct Role {
    const char* name;
    std::function<CWnd*(CWnd*, CImage*, POINT*)> build;
    bool gdiPlus;  // images handed over as GDI+ bitmaps
    std::vector<Image> images;
    std::vector<ImageParam> imageParams;
    std::vector<Text> texts;
    Background background;
    bool rtl;                                    // takes WS_EX_LAYOUTRTL | WS_EX_RTLREADING in a mirrored panel
    std::function<void(CWnd*)> extra = nullptr;  // checks of the role's extra steps, at 150 %
};

// A slider at 0 whose range ends where the role says (positions beyond are clamped).
std::function<void(CWnd*)> SliderAtZero(int first, int last)
{
    return [first, last](CWnd* c) {
        EXPECT_EQ(SliderGetPos(c), 0);
        SliderSetPos(c, first - 10);
        EXPECT_EQ(SliderGetPos(c), first);
        SliderSetPos(c, last + 10);
        EXPECT_EQ(SliderGetPos(c), last);
    };
}

const std::vector<Image> kLabelImage = {{0, 0, 1006}};
const std::vector<Text> kLabelText = {{0, 0x505050, {0, 0}, Font::kNormal, 0x12}};
const std::vector<Text> kCheckTexts = {{0, 0x333333, {30, 3}, Font::kNormal, 0x10},
                                       {1, 0x999999, {30, 3}, Font::kNormal, 0x10}};
const std::vector<Image> kThumb = {{3, 0, 2038}, {3, 1, 2039}, {3, 2, 2038}, {3, 3, 2038}};
const std::vector<ImageParam> kTrackParams = {
    {0, 0, {0, 9}, 255}, {0, 1, {0, 9}, 255}, {2, 0, {0, 9}, 255}, {2, 1, {0, 9}, 255}};

std::vector<Image> Join(std::vector<Image> a, const std::vector<Image>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Role Logo(int n, UINT id)
{
    return {"AddLogoImage",
            [n](CWnd* p, CImage* b, POINT* o) { return AddLogoImage(p, 9, 9, 9, 9, 9, b, o, n); },
            false,
            {{0, 0, id}},
            {},
            kLabelText,
            Background::kDefault,
            true};
}

std::vector<Role> Roles()
{
    using B = Background;
    // clang-format off
    return {
        {"AddCheckBox", [](CWnd* p, CImage* b, POINT* o) { return AddCheckBox(p, 103, 10, 10, 190, 29, b, o); }, false,
         {{1, 0, 2007}, {1, 1, 2008}, {1, 2, 2010}, {1, 3, 2011}, {1, 4, 2009},
          {2, 0, 2002}, {2, 1, 2003}, {2, 2, 2005}, {2, 3, 2006}, {2, 4, 2004}},
         {}, kCheckTexts, B::kImageAndOrigin, false},
        {"AddRadioButton", [](CWnd* p, CImage* b, POINT* o) { return AddRadioButton(p, 155, 10, 10, 190, 29, b, o); },
         false,
         {{1, 0, 2016}, {1, 1, 2017}, {1, 2, 2019}, {1, 3, 2020}, {1, 4, 2018},
          {2, 0, 2012}, {2, 1, 2013}, {2, 2, 2014}, {2, 3, 2015}},
         {}, kCheckTexts, B::kDefault, false},
        {"AddDeletePresetButton",
         [](CWnd* p, CImage* b, POINT* o) { return AddDeletePresetButton(p, 9, 9, 70, 9, 9, b, o); }, false,
         {{0, 0, 2021}, {0, 1, 2022}, {0, 2, 2023}, {0, 3, 2024}}, {}, {}, B::kImage, false},
        {"AddSavePresetButton",
         [](CWnd* p, CImage* b, POINT* o) { return AddSavePresetButton(p, 9, 9, 70, 9, 9, b, o); }, false,
         {{0, 0, 2058}, {0, 1, 2059}, {0, 2, 2060}, {0, 3, 2061}}, {}, {}, B::kImage, false},
        {"AddPresetCombo", [](CWnd* p, CImage* b, POINT* o) { return AddPresetCombo(p, 9, 9, 70, 9, 9, b, o); }, false,
         {{0, 0, 2025}, {0, 1, 2026}}, {},
         {{0, 0x3A3A3A, {0, 0}, Font::kNormal, 0x8824}, {1, 0x999999, {0, 0}, Font::kNormal, 0x824},
          {4, 0xFFFFFF, {0, 0}, Font::kNormal, 0x8824}, {5, 0xCC8700, {0, 0}, Font::kNormal, 0x824}},
         B::kImage, true, [](CWnd* c) { EXPECT_EQ(SendMessageW(c->m_hWnd, CB_GETITEMHEIGHT, 0, 0), 39); }},
        {"AddSwitch", [](CWnd* p, CImage* b, POINT* o) { return AddSwitch(p, 102, 30, 40, 9, 9, b, o); }, false,
         {{1, 0, 2027, 2062}, {2, 0, 2028, 2063}}, {{1, 1, {0, 0}, 100}},
         {{0, 0xFFFFFF, {0, 0}, Font::kNormal, 0x25}}, B::kImage, false},
        {"AddDialogButton",
         [](CWnd* p, CImage* b, POINT* o) { return AddDialogButton(p, IDOK, 10, 0, 0, 0, b, o, L"OK"); }, false,
         {{0, 0, 2029}, {0, 1, 2030}, {0, 2, 2031}, {0, 3, 2032}}, {},
         {{0, 0x333333, {0, 0}, Font::kNormal, 0x25}, {1, 0x999999, {0, 0}, Font::kNormal, 0x25}},
         B::kImageAndOrigin, true, [](CWnd* c) { EXPECT_EQ(TextOf(c->m_hWnd), L"OK"); }},
        {"AddTextLabel", [](CWnd* p, CImage* b, POINT* o) { return AddTextLabel(p, 5, 10, 40, 100, 20, b, o); }, false,
         kLabelImage, {}, kLabelText, B::kImageAndOrigin, true},
        {"AddLargePicture", [](CWnd* p, CImage* b, POINT* o) { return AddLargePicture(p, 9, 40, 60, 9, 9, b, o); },
         false, kLabelImage, {}, kLabelText, B::kDefault, true},
        {"AddSlider", [](CWnd* p, CImage* b, POINT* o) { return AddSlider(p, 104, 20, 100, 0, 0, b, o, true); }, true,
         Join({{0, 0, 2034}, {0, 1, 2035}, {2, 0, 2033}, {2, 1, 2037}}, kThumb), kTrackParams, {}, B::kDefault, false,
         SliderAtZero(-50, 50)},
        {"AddShortSlider", [](CWnd* p, CImage* b, POINT* o) { return AddShortSlider(p, 108, 9, 300, 9, 9, b, o); },
         true, Join({{0, 0, 2049}, {0, 1, 2050}, {2, 0, 2051}, {2, 1, 2052}}, kThumb), kTrackParams, {}, B::kDefault,
         false, SliderAtZero(0, 100)},
        {"AddMediumSlider", [](CWnd* p, CImage* b, POINT* o) { return AddMediumSlider(p, 195, 9, 300, 9, 9, b, o); },
         true, Join({{0, 0, 2053}, {0, 1, 2054}, {2, 0, 2055}, {2, 1, 2056}}, kThumb), kTrackParams, {}, B::kDefault,
         false, SliderAtZero(0, 100)},
        {"AddBandSlider", [](CWnd* p, CImage* b, POINT* o) { return AddBandSlider(p, 131, 83, 9, 9, 9, b, o); }, true,
         Join({{0, 0, 2041}, {0, 1, 2042}, {2, 0, 2040}, {2, 1, 2043}}, kThumb),
         {{0, 0, {0, 0}, 255}, {2, 0, {0, 0}, 255}, {2, 1, {0, 0}, 255}, {3, 2, {0, 0}, 255}, {3, 3, {0, 0}, 255}},
         {}, B::kImage, false, SliderAtZero(0, 100)},
        {"AddSeparator", [](CWnd* p, CImage* b, POINT* o) { return AddSeparator(p, 9, 10, 300, 9, 9, b, o); }, false,
         {{0, 0, 2001}}, {}, kLabelText, B::kDefault, true},
        {"AddWideSeparator", [](CWnd* p, CImage* b, POINT* o) { return AddWideSeparator(p, 9, 9, 400, 9, 9, b, o); },
         false, {{0, 0, 2057}}, {}, kLabelText, B::kDefault, true},
        {"AddTitleLabel", [](CWnd* p, CImage* b, POINT* o) { return AddTitleLabel(p, 9, 9, 9, 9, 9, b, o); }, false,
         {{0, 0, 1006}}, {}, {{0, 0xFFFFFF, {0, 0}, Font::kTitle, 0x10}}, B::kDefault, true},
        Logo(1, 2044), Logo(2, 1833), Logo(3, 2065), Logo(4, 2075), Logo(5, 2076), Logo(6, 2066), Logo(7, 2070),
        {"AddNameEdit", [](CWnd* p, CImage* b, POINT* o) { return AddNameEdit(p, 0, 0, 0, 0, 0, b, o); }, false, {}, {},
         {{0, 0x333333, {10, 6}, Font::kLarge, 0x800}}, B::kImageAndOrigin, true,
         [](CWnd* c) {
             EXPECT_TRUE(GetWindowLongPtrW(c->m_hWnd, GWL_STYLE) & ES_AUTOHSCROLL);
             EXPECT_EQ(SendMessageW(c->m_hWnd, EM_GETMARGINS, 0, 0), MAKELRESULT(15, 15));
         }},
        {"AddCaption bold",
         [](CWnd* p, CImage* b, POINT* o) { return AddCaption(p, 0, 10, 300, 100, 20, b, o, L"x", true); }, false,
         {{0, 0, 1006}}, {}, {{0, 0x333333, {0, 0}, Font::kBold, 0x10}}, B::kImageAndOrigin, true,
         [](CWnd* c) { EXPECT_EQ(TextOf(c->m_hWnd), L"x"); }},
        {"AddCaption",
         [](CWnd* p, CImage* b, POINT* o) { return AddCaption(p, 0, 10, 300, 100, 20, b, o, L"x", false); }, false,
         {{0, 0, 1006}}, {}, {{0, 0x333333, {0, 0}, Font::kNormal, 0x10}}, B::kImageAndOrigin, true},
    };
    // clang-format on
}

CFont* FontOf(Font f)
{
    switch (f) {
    case Font::kNormal: return &g_fontNormal;
    case Font::kTitle: return &g_fontTitle;
    case Font::kBold: return &g_fontBold;
    case Font::kLarge: return &g_fontLarge;
    case Font::kNone: break;
    }
    return nullptr;
}

class BuilderTableTest : public ControlFactoryTest {
protected:
    // Every group and state of every role: the listed ones hold exactly their values, every
    // other one holds nothing (a role that set one too many is as wrong as one too few).
    void CheckEveryRole(bool rtl)
    {
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\Audio\\GUI_INFORMATION", L"CplScalingFactor", 150);
        CGuiContainer* panel = Panel(rtl);
        ASSERT_NE(panel, nullptr);
        ASSERT_FLOAT_EQ(CDpiScaler::m_fScaleX, 1.5f);
        ASSERT_EQ(g_bRtlLayout, rtl);
        CImage* given = SkinImage(2064);  // any image but the canvas
        ASSERT_NE(given, nullptr);
        POINT givenOrigin = {-11, -13};
        const auto scaled = [](POINT p) { return POINT{CDpiScaler::X(p.x), CDpiScaler::Y(p.y)}; };

        for (const Role& role : Roles()) {
            SCOPED_TRACE(role.name);
            CWnd* ctrl = role.build(panel, given, &givenOrigin);
            ASSERT_NE(ctrl, nullptr);
            CrvGuiControlParams got = {};
            got.cbSize = sizeof(got);
            ASSERT_TRUE(GetControlParams(ctrl, &got));

            EXPECT_EQ(got.pBackground, role.background == Background::kDefault ? SkinImage(2000) : given);
            const POINT* pPanelOrigin = &PanelProbe(panel).Canvas().origin;
            EXPECT_EQ(got.pBackgroundOrigin,
                      role.background == Background::kImageAndOrigin ? &givenOrigin : pPanelOrigin);

            for (int group = 0; group < 4; ++group)
                for (int state = 0; state < 6; ++state) {
                    SCOPED_TRACE("group " + std::to_string(group) + " state " + std::to_string(state));
                    const CrvGuiImageParams& slot = got.images[group][state];
                    UINT id = 0;
                    for (const Image& i : role.images)
                        if (i.group == group && i.state == state) id = (rtl && i.rtlId) ? i.rtlId : i.id;
                    EXPECT_EQ(slot.pImage, id && !role.gdiPlus ? SkinImage(id) : nullptr) << id;
                    EXPECT_EQ(slot.pBitmap, id && role.gdiPlus ? SkinBitmap(id) : nullptr) << id;
                    const ImageParam* param = nullptr;
                    for (const ImageParam& p : role.imageParams)
                        if (p.group == group && p.state == state) param = &p;
                    ASSERT_EQ(slot.bParamsSet != FALSE, param != nullptr);
                    if (!param) continue;
                    EXPECT_EQ(slot.ptOffset.x, scaled(param->offset).x);
                    EXPECT_EQ(slot.ptOffset.y, scaled(param->offset).y);
                    EXPECT_EQ(slot.nAlpha, param->alpha);
                }

            for (int state = 0; state < 6; ++state) {
                SCOPED_TRACE("text state " + std::to_string(state));
                const CrvGuiTextParams& slot = got.text[state];
                const Text* text = nullptr;
                for (const Text& t : role.texts)
                    if (t.state == state) text = &t;
                ASSERT_EQ(slot.bSet != FALSE, text != nullptr);
                if (!text) continue;
                EXPECT_EQ(slot.color, text->colour);
                EXPECT_EQ(slot.ptOffset.x, scaled(text->offset).x);
                EXPECT_EQ(slot.ptOffset.y, scaled(text->offset).y);
                EXPECT_EQ(slot.pFont, FontOf(text->font));
                EXPECT_EQ(slot.nFormat, text->format);
            }

            const LONG_PTR mirrored = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
            EXPECT_EQ(ExStyle(ctrl) & mirrored, rtl && role.rtl ? mirrored : 0);
            if (role.extra) role.extra(ctrl);
        }
    }
};

TEST_F(BuilderTableTest, EveryRoleLeftToRight) { CheckEveryRole(false); }

TEST_F(BuilderTableTest, EveryRoleRightToLeft) { CheckEveryRole(true); }

// Speaker-test pictures of each channel layout, in index order; anything else changes nothing.
TEST_F(ControlFactoryTest, SpeakerPictures)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CWnd* picture = AddLargePicture(panel, 9, 10, 10, 0, 0);
    ASSERT_NE(picture, nullptr);
    const auto shown = [&] {
        CrvGuiControlParams got = {};
        got.cbSize = sizeof(got);
        EXPECT_TRUE(GetControlParams(picture, &got));
        return got.images[0][0].pImage;
    };
    struct Case {
        int layout, index;
        UINT id;  // 0: unchanged
    };
    const Case cases[] = {{4, 0, 1943}, {4, 3, 1946}, {6, 0, 1947}, {6, 5, 1952}, {8, 0, 1953}, {8, 6, 1959},
                          {4, 4, 0},    {6, 6, 0},    {8, 7, 0},    {8, -1, 0},   {2, 0, 0},    {5, 1, 0}};
    for (const Case& c : cases) {
        SetSpeakerPicture(picture, 6, 2);
        ASSERT_EQ(shown(), SkinImage(1949));
        SetSpeakerPicture(picture, c.layout, c.index);
        EXPECT_EQ(shown(), SkinImage(c.id ? c.id : 1949)) << c.layout << " " << c.index;
    }
    SetSpeakerPicture(nullptr, 4, 0);  // no picture: nothing to do
}

TEST_F(ControlFactoryTest, ControlsGoWithTheirPanel)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const HWND hPanel = panel->m_hWnd;
    CWnd* box = AddCheckBox(panel, 103, 10, 10, 190, 29);
    ASSERT_NE(box, nullptr);
    const HWND hBox = box->m_hWnd;
    // The parent goes first (a host that forgets to uninitialise): no handle stays mapped.
    host.Destroy();
    EXPECT_FALSE(IsWindow(hBox));
    EXPECT_EQ(CWnd::FromHandlePermanent(hBox), nullptr);
    // The windowless panel still deletes its controls when the host uninitialises it.
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(hPanel), 1);
}

}  // namespace

namespace {

CrvGuiControlParams ParamsOf(CWnd* control)
{
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    GetControlParams(control, &params);
    return params;
}

// A panel that has gone leaves nothing of itself to the builders: neither its control set nor
// its background origin, which a later dialog or panel would otherwise write into.
TEST_F(ControlFactoryTest, LayoutScopeLeavesNoPanelBehindIt)
{
    HWND hA = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    HWND hB = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(hA, nullptr);
    ASSERT_NE(hB, nullptr);
    CGuiContainer* a = FindPanel(hA);
    CGuiContainer* b = FindPanel(hB);
    const POINT* originOfA = &PanelProbe(a).Canvas().origin;
    const POINT* originOfB = &PanelProbe(b).Canvas().origin;
    {
        CLayoutScope layoutA = a->LayoutScope();
        {
            CLayoutScope layoutB = b->LayoutScope();
            CWnd* inB = AddCheckBox(b, 107, 0, 0, 190, 29);
            ASSERT_NE(inB, nullptr);
            EXPECT_EQ(ParamsOf(inB).pBackgroundOrigin, originOfB);
        }
        // Back to the panel laid out around it.
        CWnd* inA = AddCheckBox(a, 109, 0, 40, 190, 29);
        ASSERT_NE(inA, nullptr);
        EXPECT_EQ(ParamsOf(inA).pBackgroundOrigin, originOfA);
    }
    const size_t keptByA = PanelProbe(a).Canvas().controls.size();
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(hB), 1);

    // Outside every layout a builder points at no panel.
    CWnd* loose = AddCheckBox(a, 110, 0, 80, 190, 29);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(ParamsOf(loose).pBackgroundOrigin, nullptr);
    EXPECT_EQ(PanelProbe(a).Canvas().controls.size(), keptByA);
    delete loose;
}

}  // namespace
