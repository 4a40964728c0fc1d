// CSkinSlider: horizontal and vertical sliders with a track, a filled part and a thumb, and
// the label that shows the value while the thumb is dragged.
#pragma once

#include "skin_control.h"
#include "afx/live_count.h"

// A small pop-up beside the thumb; it never takes the focus or the mouse.
class CSliderHint final : public CWnd, public CDoubleBuffered<CSliderHint> {
    VEXA_LIVE_COUNTED(CSliderHint);
    friend class CDoubleBuffered<CSliderHint>;

public:
    CSliderHint() = default;
    ~CSliderHint() override;

    // Shows the text next to rcThumb (screen coordinates): above a horizontal slider's thumb,
    // beside a vertical one's. While shown it moves, and repaints, only when that changes
    // something: it follows the thumb at every step of a drag.
    void Show(HWND hSlider, const RECT& rcThumb, bool bVertical, const CString& strText, HFONT hFont);
    void Hide();
    const CString& Text() const { return m_strText; }

    BEGIN_MSG_MAP(CSliderHint)
        DOUBLE_BUFFERED_PAINT()
        MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        MESSAGE_HANDLER(WM_GETTEXT, OnGetText)
        MESSAGE_HANDLER(WM_GETTEXTLENGTH, OnGetTextLength)
    END_MSG_MAP(CWnd)

private:
    HFONT Font() const;
    SIZE MeasureText();
    // The work area of the monitor that has the thumb.
    RECT WorkArea(const RECT& rcThumb);
    void Render(CMemoryDC& memDC);

    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // The window's text is the value shown, answered from m_strText: setting it on the window
    // at every step of a drag would be a server round trip under Wine.
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    CString m_strText;
    HFONT m_hFont = nullptr;  // the slider's, borrowed
    CFont m_systemFont;       // used when the slider has none
    RECT m_rcShown = {};      // the window's place while shown
    SIZE m_textSize = {};     // of m_strText in the font
    std::unique_ptr<CMemoryDC> m_pMeasureDC;
    COwnedBrush m_fill;
    COwnedPen m_border;
    // The monitor of the last thumb, while the hint shows: a thumb wholly on it has the same.
    bool m_bMonitorKnown = false;
    RECT m_rcMonitor = {};
    RECT m_rcWork = {};
};

class CSkinSlider final : public CSkinControl {
    VEXA_LIVE_COUNTED(CSkinSlider);
    DECLARE_DYNAMIC(CSkinSlider)
public:
    enum Kind { kHorizontal = 0, kVertical = 1 };

    // At prc (client coordinates of the parent) with id nId, or at 0 x 0 with id 0 when prc is null.
    static CSkinSlider* Create(CWnd* pParent, int nKind, const RECT* prc = nullptr, int nId = 0);

    // Programmatic changes: they notify nobody.
    void SetRange(int nFirst, int nLast);
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetFillStart(int nPixels);
    void SetHintFactor(float fFactor);
    // What follows the value for a screen reader ("dB" reads "6 dB").
    void SetValueUnit(const wchar_t* pszUnit) { m_strValueUnit = pszUnit ? pszUnit : L""; }

    LONG AccessibleRole() const override { return ROLE_SYSTEM_SLIDER; }
    bool AccessibleValue(CString& strValue) const override;

    bool IsVertical() const { return m_bVertical; }
    // The thumb's rectangle in client (logical) coordinates.
    RECT ThumbRect() const;
    // The hint's window while the thumb is dragged, for tests and accessibility tools.
    HWND HintWindow() const { return m_hint.m_hWnd; }

    BEGIN_MSG_MAP(CSkinSlider)
        MOUSE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MOUSE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        CAPTURECHANGED_HANDLER(OnCaptureChanged)
        KEY_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP(CSkinControl)

protected:
    void Render(CMemoryDC& memDC) override;
    void PaintContent(HDC hDC, const RECT& rcClient) override;
    void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) override;
    bool IsPressed() const override { return m_bDragging; }
    void CancelInteraction() override;

private:
    explicit CSkinSlider(bool bVertical) : m_bVertical(bVertical) {}

    int Length() const;
    int ThumbLength() const;
    int Clamp(int nPos) const;
    // Pixels from the start of the length to the thumb's leading edge for a position.
    int ThumbLead(int nPos) const;
    int PosFromLead(int nLead) const;
    // What a change of position repaints: the thumb as drawn (its offset and image in the
    // current state, its focus rectangle) across the whole width; the filled part ends inside.
    RECT PositionArea() const;
    // Sets the position and repaints what it changes, now or at the next WM_PAINT.
    void MoveTo(int nPos, bool bPaintNow);
    // The coordinate along the length of a client point.
    int Along(POINT pt) const;
    // Sets a position the user chose and tells the parent once; false when the parent
    // destroyed the slider meanwhile.
    bool ChangeByUser(int nPos);
    void EndDrag();
    void ShowHint();
    // The two layers of PaintContent: the track, and the filled part and thumb over it.
    void PaintTrack(HDC hDC, const RECT& rcClient, int nState);
    void PaintOverTrack(HDC hDC, const RECT& rcClient, int nState);

    LRESULT OnLButtonDown(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnLButtonUp(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnMouseMove(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnCaptureChanged(HWND hNewOwner, BOOL& bHandled);
    LRESULT OnKeyDown(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    const bool m_bVertical;
    int m_nFirst = 0;
    int m_nLast = 100;
    int m_nPos = 0;
    bool m_bFillStartSet = false;
    int m_nFillStart = 0;
    float m_fHintFactor = 1.0f;
    CString m_strValueUnit;
    bool m_bDragging = false;
    int m_nGrab = 0;  // from the thumb's leading edge to the pointer
    // While a step of a drag paints itself (MoveTo), the background and the track behind the
    // thumb are copied from m_pDragBase, drawn once for the drag and again only when the state
    // or the look (LookChanges) moved on: they do not move with the thumb, and drawing them was
    // most of a step's painting.
    bool m_bPaintingStep = false;
    std::unique_ptr<CMemoryDC> m_pDragBase;
    int m_nDragBaseState = -1;
    unsigned m_nDragBaseLook = 0;
    CSliderHint m_hint;
};

// The hint's text: nPos × fFactor with as many decimals as the factor needs (at most 3).
CString FormatHintValue(int nPos, float fFactor);
