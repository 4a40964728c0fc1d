// Ordered records of what happened during a test step, compared against the expected order.
//
// A sequence holds entries as short text: window messages recorded at a watched window
// ("parent: WM_COMMAND(102,BN_CLICKED)") and any other event the test records itself
// ("callback(102,1)", "OnControlChanged(91)"). One comparison reports the first difference:
//
//   MessageSequence seq;
//   MessageWatch atPanel(seq, panel, "panel", {WM_COMMAND, 0x600});
//   recorder.onBatch = [&](const Pairs& b) { seq.Record(DescribeBatch(b)); };
//   ... drive the panel ...
//   EXPECT_TRUE(MatchesSequence(seq, {"panel: WM_COMMAND(102,BN_CLICKED)", "callback(102,1)",
//                                     Optional("panel: 0x0600(104,0)")}));
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "test_support.h"

namespace testing_support {

class MessageSequence {
public:
    void Record(std::string entry) { m_entries.push_back(std::move(entry)); }
    // Records a message in the form DescribeMessage gives, after "where: " when where is set.
    void RecordMessage(const std::string& where, UINT uMsg, WPARAM wParam, LPARAM lParam);
    const std::vector<std::string>& entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

// A message as text. The shapes the panels use are cracked: "WM_COMMAND(id,code)" with the
// code's name when it is BN_CLICKED, CBN_SELCHANGE or EN_CHANGE; "WM_HSCROLL(SB_code,ctlId)";
// "WM_TIMER(id)". A few known messages give their name and wParam ("BM_SETCHECK(1)",
// "WM_ENABLE(0)") or their name alone ("WM_DESTROY"); any other is "0x0600(wParam,lParam)" in
// decimal.
std::string DescribeMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
// A callback batch as "callback(id,value)" or "callback(id,value;id,value)".
std::string DescribeBatch(const Pairs& batch);

// Records the chosen messages arriving at a window, in arrival order, by subclassing it for the
// life of the object (or until the window is destroyed). Messages are recorded before the
// window handles them, so a message sent from inside a handler comes after the one that sent
// it. One watch per window.
class MessageWatch {
public:
    MessageWatch(MessageSequence& sequence, HWND hWnd, std::string name, std::vector<UINT> messages);
    ~MessageWatch();
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Unhook();

    MessageSequence& m_sequence;
    HWND m_hWnd;
    std::string m_name;
    std::vector<UINT> m_messages;
    WNDPROC m_prevProc = nullptr;
};

// One entry of an expected sequence: text that must equal the recorded entry, or an optional
// entry, noise that may come at that point any number of times or not at all.
struct ExpectedEntry {
    ExpectedEntry(const char* text) : text(text) {}
    ExpectedEntry(std::string text) : text(std::move(text)) {}
    std::string text;
    bool optional = false;
};
ExpectedEntry Optional(std::string text);
using ExpectedSequence = std::vector<ExpectedEntry>;

// Empty when the recorded entries match the expected ones from first to last; otherwise a
// report of the first difference: its index, what was expected there, what came, and both
// sequences whole.
std::string CompareSequence(const std::vector<std::string>& recorded, const ExpectedSequence& expected);
::testing::AssertionResult MatchesSequence(const MessageSequence& recorded, const ExpectedSequence& expected);

}  // namespace testing_support
