#include "message_sequence.h"

#include <cstdio>
#include <map>

namespace testing_support {

// ---------------------------------------------------------------------------------------------
// Describing messages

namespace {

std::string Format(const char* fmt, long long a, long long b = 0)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), fmt, a, b);
    return buf;
}

std::string CommandCode(UINT code)
{
    switch (code) {
    case BN_CLICKED: return "BN_CLICKED";
    case CBN_SELCHANGE: return "CBN_SELCHANGE";
    case EN_CHANGE: return "EN_CHANGE";
    default: return Format("%lld", code);
    }
}

std::string ScrollCode(UINT code)
{
    static const char* const names[] = {"SB_LINEUP",     "SB_LINEDOWN", "SB_PAGEUP", "SB_PAGEDOWN", "SB_THUMBPOSITION",
                                        "SB_THUMBTRACK", "SB_TOP",      "SB_BOTTOM", "SB_ENDSCROLL"};
    return code < sizeof(names) / sizeof(names[0]) ? names[code] : Format("%lld", code);
}

// Messages known by name: with their wParam, or alone.
struct KnownMessage {
    UINT msg;
    const char* name;
    bool withWParam;
};
// clang-format off
const KnownMessage kKnown[] = {
    {WM_CREATE, "WM_CREATE", false},         {WM_DESTROY, "WM_DESTROY", false},
    {WM_NCDESTROY, "WM_NCDESTROY", false},   {WM_INITDIALOG, "WM_INITDIALOG", false},
    {WM_PAINT, "WM_PAINT", false},           {WM_ERASEBKGND, "WM_ERASEBKGND", false},
    {WM_SETFOCUS, "WM_SETFOCUS", false},     {WM_KILLFOCUS, "WM_KILLFOCUS", false},
    {WM_CLOSE, "WM_CLOSE", false},           {BM_CLICK, "BM_CLICK", false},
    {BM_GETCHECK, "BM_GETCHECK", false},     {WM_ENABLE, "WM_ENABLE", true},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW", true},  {WM_SETREDRAW, "WM_SETREDRAW", true},
    {BM_SETCHECK, "BM_SETCHECK", true},      {CB_SETCURSEL, "CB_SETCURSEL", true},
};
// clang-format on

}  // namespace

std::string DescribeMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND: return Format("WM_COMMAND(%lld,", LOWORD(wParam)) + CommandCode(HIWORD(wParam)) + ")";
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int ctlId = lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
        return std::string(uMsg == WM_HSCROLL ? "WM_HSCROLL(" : "WM_VSCROLL(") + ScrollCode(LOWORD(wParam)) +
               Format(",%lld)", ctlId);
    }
    case WM_TIMER: return Format("WM_TIMER(%lld)", static_cast<long long>(wParam));
    default: break;
    }
    for (const KnownMessage& k : kKnown) {
        if (k.msg != uMsg) continue;
        return k.withWParam ? std::string(k.name) + Format("(%lld)", static_cast<long long>(wParam)) : k.name;
    }
    char buf[96];
    std::snprintf(buf, sizeof(buf), "0x%04X(%lld,%lld)", uMsg, static_cast<long long>(wParam),
                  static_cast<long long>(lParam));
    return buf;
}

std::string DescribeBatch(const Pairs& batch)
{
    std::string out = "callback(";
    for (size_t i = 0; i < batch.size(); ++i)
        out += Format(i ? ";%lld,%lld" : "%lld,%lld", batch[i].first, batch[i].second);
    return out + ")";
}

void MessageSequence::RecordMessage(const std::string& where, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Record(where.empty() ? DescribeMessage(uMsg, wParam, lParam)
                         : where + ": " + DescribeMessage(uMsg, wParam, lParam));
}

// ---------------------------------------------------------------------------------------------
// Watching a window

namespace {

std::map<HWND, MessageWatch*>& Watches()
{
    static std::map<HWND, MessageWatch*> watches;
    return watches;
}

}  // namespace

MessageWatch::MessageWatch(MessageSequence& sequence, HWND hWnd, std::string name, std::vector<UINT> messages)
    : m_sequence(sequence), m_hWnd(hWnd), m_name(std::move(name)), m_messages(std::move(messages))
{
    if (!IsWindow(hWnd) || !Watches().emplace(hWnd, this).second) {
        ADD_FAILURE() << "cannot watch window " << m_name << ": not a window, or already watched";
        m_hWnd = nullptr;
        return;
    }
    m_prevProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageWatch::Proc)));
}

MessageWatch::~MessageWatch() { Unhook(); }

void MessageWatch::Unhook()
{
    if (!m_hWnd) return;
    // Put the old procedure back only when nobody subclassed the window after us.
    if (IsWindow(m_hWnd) && GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&MessageWatch::Proc))
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_prevProc));
    Watches().erase(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CALLBACK MessageWatch::Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto it = Watches().find(hWnd);
    if (it == Watches().end()) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    MessageWatch* self = it->second;
    for (UINT m : self->m_messages) {
        if (m == uMsg) {
            self->m_sequence.RecordMessage(self->m_name, uMsg, wParam, lParam);
            break;
        }
    }
    const WNDPROC prev = self->m_prevProc;
    if (uMsg == WM_NCDESTROY) self->Unhook();
    return CallWindowProcW(prev, hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Comparing

ExpectedEntry Optional(std::string text)
{
    ExpectedEntry e(std::move(text));
    e.optional = true;
    return e;
}

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// What the expectation allows after j recorded entries: the entry of every reading that got that
// far (skipping an optional entry leads to the next, so these are the optional entries up to a
// required one), or the end.
std::string Allowed(const ExpectedSequence& expected, const std::vector<std::vector<bool>>& reach, size_t j)
{
    std::vector<std::string> items;
    auto add = [&](const std::string& item) {
        for (const std::string& s : items)
            if (s == item) return;
        items.push_back(item);
    };
    for (size_t i = 0; i <= expected.size(); ++i) {
        if (!reach[i][j]) continue;
        if (i == expected.size()) add("end of sequence");
        else add((expected[i].optional ? "optional " : "") + Quoted(expected[i].text));
    }
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " or ") + item;
    return out;
}

}  // namespace

std::string CompareSequence(const std::vector<std::string>& recorded, const ExpectedSequence& expected)
{
    const size_t nExp = expected.size(), nRec = recorded.size();
    // reach[i][j]: the first i expected entries can account for the first j recorded ones.
    std::vector<std::vector<bool>> reach(nExp + 1, std::vector<bool>(nRec + 1, false));
    reach[0][0] = true;
    for (size_t i = 0; i <= nExp; ++i) {
        for (size_t j = 0; j <= nRec; ++j) {
            if (!reach[i][j] || i == nExp) continue;
            const ExpectedEntry& e = expected[i];
            const bool same = j < nRec && recorded[j] == e.text;
            if (e.optional) {
                reach[i + 1][j] = true;
                if (same) reach[i][j + 1] = true;
            } else if (same) {
                reach[i + 1][j + 1] = true;
            }
        }
    }
    if (reach[nExp][nRec]) return {};

    // The furthest point any reading reached is where the sequences part.
    size_t bestJ = 0;
    for (size_t i = 0; i <= nExp; ++i)
        for (size_t j = 0; j <= nRec; ++j)
            if (reach[i][j] && j > bestJ) bestJ = j;

    std::string report = "first difference at index " + std::to_string(bestJ) + ": expected " +
                         Allowed(expected, reach, bestJ) + ", got " +
                         (bestJ < nRec ? Quoted(recorded[bestJ]) : std::string("end of sequence")) + "\n";
    report += "recorded (" + std::to_string(nRec) + "):\n";
    for (size_t j = 0; j < nRec; ++j)
        report += (j == bestJ ? " > " : "   ") + std::to_string(j) + "  " + recorded[j] + "\n";
    report += "expected (" + std::to_string(nExp) + "):\n";
    for (size_t i = 0; i < nExp; ++i)
        report +=
            "   " + std::to_string(i) + "  " + (expected[i].optional ? "(optional) " : "") + expected[i].text + "\n";
    return report;
}

::testing::AssertionResult MatchesSequence(const MessageSequence& recorded, const ExpectedSequence& expected)
{
    const std::string report = CompareSequence(recorded.entries(), expected);
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report;
}

}  // namespace testing_support
