/*
 * Drives the DLL's exports with a seeded random mix of proper calls, garbage arguments, dead
 * handles, simulated input and calls made from inside the library's own callbacks, and compares
 * the results with its own record of pages. Run creates hosts and pages, sweeps the identifiers
 * with extreme values and then repeats Step; CheckSurvivors must come before CloseAll, which
 * empties the record. That record, m_registered, gains a page at its first callback or when
 * Initialize returns, and loses it on release, not when its window dies. Choices come from m_rng,
 * which callbacks and posted actions reseed and then restore.
 */
#include "hostile_host.h"

#include <climits>
#include <cstring>
#include <iterator>

namespace testing_support {

namespace {

// Pages with a window the run keeps while it can still make new ones.
constexpr int kMinPages = 4;
// An action taken in a callback can set off another callback. At this depth callbacks are still
// counted and checked but take no action, which bounds the recursion.
constexpr int kMaxCallbackDepth = 2;

// Every identifier of the public header, and some that no page knows.
std::vector<int32_t> ParameterIds()
{
    std::vector<int32_t> ids = {90, 91, 123, 207, 208};
    for (int i = 101; i <= 118; ++i) ids.push_back(i);
    for (int i = 130; i <= 139; ++i) ids.push_back(i);
    // 153 is left out here and stands among the unknown identifiers below.
    for (int i = 150; i <= 172; ++i)
        if (i != 153) ids.push_back(i);
    for (int i = 175; i <= 204; ++i) ids.push_back(i);
    return ids;
}
// Mostly the gaps and outer neighbours of the known ranges, such as 119 after 118. 0x10000 + 102
// has 102 in its low 16 bits, so a page that cut identifiers to a WORD would mistake it for 102.
const int32_t kUnknownIds[] = {0,   1,   -1,  89,    99,     100,           119,       140,      153,
                               173, 205, 209, 0x600, 0xFFFF, 0x10000 + 102, INT32_MIN, INT32_MAX};
const int32_t kExtremeValues[] = {INT32_MIN, -1, 0, 1, 2, 255, 256, INT32_MAX};

// Messages from WM_APP upwards are private to the application, so this does not collide with
// system messages.
constexpr UINT WM_HOSTILE_ACTION = WM_APP + 77;

// The user pointer of a callback carries the page's context, so the static Callback finds the host
// object here. Only one HostileHost can therefore be active at a time.
HostileHost* g_host = nullptr;

}  // namespace

CallLog g_log;

HostileHost::HostileHost(const Dll& dll, uint64_t seed, int calls, int maxCreations)
    : m_dll(dll), m_rng(seed), m_seed(seed), m_calls(calls), m_maxCreations(maxCreations)
{
    m_ids = ParameterIds();
    g_host = this;
}

// Callbacks that arrive later find null and are dropped before they touch a page context.
HostileHost::~HostileHost() { g_host = nullptr; }

// Works in three phases: create windows, sweep the identifiers, then random steps. Calls made in
// the first two phases count towards m_calls too.
void HostileHost::Run()
{
    // Four pages are exactly kMinPages, so the random steps need not begin by creating more.
    for (int i = 0; i < 3; ++i) NewHost();
    for (int i = 0; i < 4; ++i) CreatePage(0, HostParent(), kCodes[i], true);
    // Every identifier with every extreme value once, spread over the first pages.
    std::vector<HWND> first;
    // The handles are copied because callbacks during the sweep can add pages to m_registered or
    // remove them.
    for (auto& [h, ctx] : m_registered) first.push_back(h);
    for (size_t i = 0; i < m_ids.size() && !first.empty(); ++i)
        for (size_t v = 0; v < std::size(kExtremeValues); ++v) {
            // With four pages, identifier 0 sends its eight values to pages 0, 1, 2, 3, 0, 1, 2, 3
            // and identifier 1 starts at page 1, so the values shift from page to page.
            HWND h = first[(i + v) % first.size()];
            // A callback of an earlier call may have released this page, and its share of the
            // sweep is then skipped.
            if (!IsRegistered(h)) continue;
            Log("SetParameter(%p, %d, %d)", static_cast<void*>(h), m_ids[i], kExtremeValues[v]);
            Expect(m_dll.SetParameter(h, m_ids[i], kExtremeValues[v]), 1, "SetParameter", h);
        }
    // Then random steps until the run has made its export calls (inputs are not counted).
    for (int step = 0; stats.calls < m_calls && step < 5 * m_calls && !Stopped(); ++step) {
        // Set before the step because faults report this number and OnCallback mixes it into its
        // seed.
        g_log.step = step;
        Step();
        // Most steps drain one batch of waiting messages; every 64th pumps for 5 ms, which gives
        // timers a chance to fire.
        PumpBriefly(step % 64 == 0 ? 5 : 0);
    }
    // Moves past the last step, so that a fault during the final pump is not put down to it.
    g_log.step = g_log.step + 1;
    PumpBriefly(200);
}

// Checks that pages which still have a window after the run react, are painted and reach the host.
void HostileHost::CheckSurvivors()
{
    // Quiet callbacks are still counted and checked but make no calls of their own, so nothing
    // disturbs the page being examined.
    m_quiet = true;
    int checked = 0;
    // Walks a copy, so that a change to m_registered during a call cannot invalidate the
    // iteration.
    for (auto& [hwnd, ctx] : std::map<HWND, PageCtx*>(m_registered)) {
        // A page whose parent was destroyed stays registered without a window and has nothing to
        // examine here.
        if (!IsWindow(hwnd)) continue;
        ++checked;
        SCOPED_TRACE(ctx->code);
        EXPECT_EQ(m_dll.SetParameter(hwnd, 169, 12345), 1);
        EXPECT_EQ(m_dll.SetParameter(hwnd, 102, 0), 1);
        EXPECT_EQ(GetParent(hwnd), ctx->parent);
        // IsWindowVisible also reports a child as hidden when an ancestor is, so a hidden page is
        // accepted only under a hidden parent.
        EXPECT_TRUE(IsWindowVisible(hwnd) || !IsWindowVisible(ctx->parent));
        // RDW_UPDATENOW paints before the call returns, so an update region found afterwards means
        // that the page did not validate it.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT update;
        EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE)) << "the page left its paint undone";
        const bool surround = ctx->code == "ZP20" || ctx->code == "ZP01";
        HWND sw = nullptr;
        // The first of these controls that exists serves as the master switch. Pages without one,
        // and the two surround pages, skip the click test.
        for (int id : {102, 115, 166})
            if (!sw) sw = GetDlgItem(hwnd, id);
        if (!sw || surround) continue;
        // OnCallback raises this counter before it tests m_quiet, so the comparison works in quiet
        // mode.
        const int before = ctx->callbacks;
        SendMessageW(sw, BM_CLICK, 0, 0);
        PumpBriefly(0);
        EXPECT_GT(ctx->callbacks, before) << "a click on the master switch did not reach the host";
    }
    printf("hostile host: %d pages alive at the end, %d of them with their window\n",
           static_cast<int>(m_registered.size()), checked);
    m_quiet = false;
}

// Releases what is left: pages first, then their hosts. The two keepers are pages that the caller
// still holds.
void HostileHost::CloseAll(HWND renderKeeper, HWND captureKeeper)
{
    m_quiet = true;
    for (auto& [hwnd, ctx] : std::map<HWND, PageCtx*>(m_registered)) {
        // Must return 1 even for a page whose window is already gone, since registration outlives
        // the window.
        EXPECT_EQ(m_dll.Uninitialize(hwnd), 1) << ctx->code;
        // From here on a callback from this page is a fault, which the pump at the end gives it
        // time to make.
        ctx->released = true;
    }
    m_registered.clear();
    for (HWND h : m_hosts) CloseHostWindow(h);
    m_hosts.clear();
    // A null name with no pairs removes the host's factory presets, so none of those added in the
    // run stay behind.
    m_dll.AddPreset(renderKeeper, nullptr, 0, nullptr, nullptr);
    m_dll.AddPreset(captureKeeper, nullptr, 0, nullptr, nullptr);
    PumpBriefly(300);
}

// 85 percent are known identifiers; the rest splits evenly between the listed unknown ones and
// random 32-bit numbers.
int32_t HostileHost::AnyId()
{
    if (Chance(0.85)) return m_ids[Below(static_cast<uint32_t>(m_ids.size()))];
    if (Chance(0.5)) return Pick(kUnknownIds);
    return static_cast<int32_t>(m_rng());
}

// 60 percent are extreme values, 20 percent lie from -10 to 109, and 20 percent are random 32-bit
// numbers.
int32_t HostileHost::AnyValue()
{
    if (Chance(0.6)) return Pick(kExtremeValues);
    if (Chance(0.5)) return static_cast<int32_t>(Below(120)) - 10;
    return static_cast<int32_t>(m_rng());
}

std::wstring HostileHost::GarbageWide(size_t n)
{
    static const wchar_t kAlphabet[] = L" ;;\\\t\r\n%s%n{}.-_ZPAOx\x00e9\x0645\x4e2d\xd800\xdfff\xfffe\x200f";
    std::wstring s(n, L'a');
    for (wchar_t& c : s) {
        // Characters are drawn singly, so the two surrogates mostly stand unpaired. wcslen leaves
        // out the terminator and the other branch starts at 1, so no zero cuts the string short.
        if (Chance(0.5)) c = kAlphabet[Below(static_cast<uint32_t>(wcslen(kAlphabet)))];
        else c = static_cast<wchar_t>(1 + Below(0xFFFE));
    }
    return s;
}

std::string HostileHost::GarbageBytes(size_t n)
{
    std::string s(n, 'a');
    // Semicolons are frequent because they separate the fields of an init string. The other bytes
    // run from 1 to 255, so the string keeps its full length.
    for (char& c : s) c = Chance(0.1) ? ';' : static_cast<char>(1 + Below(255));
    return s;
}

size_t HostileHost::AnyLength()
{
    // The ranges are 0, 1 to 8, 255 to 262, 258 to 261, 1000 to 4999 and 60000 to 64999. Two of
    // the six cases stay close to 256 and 260, where an error of one in a length check would show.
    switch (Below(6)) {
    case 0: return 0;
    case 1: return 1 + Below(8);
    case 2: return 255 + Below(8);
    case 3: return 258 + Below(4);
    case 4: return 1000 + Below(4000);
    default: return 60000 + Below(5000);
    }
}

// A registered page, possibly one whose window is gone; null when none is registered.
HWND HostileHost::LivePage()
{
    if (m_registered.empty()) return nullptr;
    auto it = m_registered.begin();
    std::advance(it, Below(static_cast<uint32_t>(m_registered.size())));
    return it->first;
}

// Unlike LivePage, this picks only among pages that still have their window.
HWND HostileHost::WindowedPage()
{
    std::vector<HWND> pages;
    for (auto& [h, ctx] : m_registered)
        if (IsWindow(h)) pages.push_back(h);
    return pages.empty() ? nullptr : pages[Below(static_cast<uint32_t>(pages.size()))];
}

HWND HostileHost::ChildOf(HWND page)
{
    std::vector<HWND> children;
    if (page)
        for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    return children.empty() ? nullptr : children[Below(static_cast<uint32_t>(children.size()))];
}

// Slightly over half are registered pages; then come released handles, hosts, child controls and
// made-up numbers, and a kind that has nothing to offer falls through to the next. Windows reuses
// handle values, so a result may be registered again and callers must ask IsRegistered before they
// expect a refusal.
HWND HostileHost::AnyHandle()
{
    const uint32_t r = Below(100);
    if (r < 55) {
        if (HWND h = LivePage()) return h;
    }
    ++stats.invalidHandleCalls;
    if (r < 70 && !m_stale.empty()) return m_stale[Below(static_cast<uint32_t>(m_stale.size()))];
    if (r < 78) return HostParent();
    if (r < 85) {
        if (HWND c = ChildOf(WindowedPage())) return c;
    }
    switch (Below(6)) {
    case 0: return nullptr;
    case 1: return GetDesktopWindow();
    case 2: return reinterpret_cast<HWND>(static_cast<INT_PTR>(-1));
    case 3: return reinterpret_cast<HWND>(static_cast<uintptr_t>(Below(0x10000)));
    // In a 64-bit process this differs from the -1 above, which has all 64 bits set.
    case 4: return reinterpret_cast<HWND>(static_cast<uintptr_t>(0xFFFFFFFFu));
    default: return reinterpret_cast<HWND>(static_cast<uintptr_t>(m_rng()));
    }
}

// With pages registered, each try hits one at least 55 percent of the time, so eight tries fail in
// about one case in a hundred. Null, which is no page either, then stands in.
HWND HostileHost::AnyInvalidHandle()
{
    for (int i = 0; i < 8; ++i) {
        HWND h = AnyHandle();
        if (!IsRegistered(h)) return h;
    }
    return nullptr;
}

// Strictly more than the minimum, so releasing one page still leaves four. Destroying a host can
// take several pages at once, and Step then creates new ones.
bool HostileHost::CanLose() const { return WindowedPages() > kMinPages; }

int HostileHost::WindowedPages() const
{
    int n = 0;
    for (auto& [h, ctx] : m_registered) n += IsWindow(h) ? 1 : 0;
    return n;
}

HWND HostileHost::HostParent()
{
    if (m_hosts.empty()) NewHost();
    return m_hosts[Below(static_cast<uint32_t>(m_hosts.size()))];
}

void HostileHost::NewHost()
{
    const int n = static_cast<int>(m_hosts.size());
    WindowArgs args;
    args.x = args.y = 20 * n;
    args.height = 650;
    args.title = L"hostile host";
    // Made and destroyed in the middle of a step, inside callbacks too: no pumping there.
    args.settle = false;
    // The posted message carries the action in wParam and the salt for its random choices in
    // lParam.
    args.onMessage = [this](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
        // An action the host posted before it asked something modal: it runs inside that loop.
        if (msg != WM_HOSTILE_ACTION) return false;
        PostedAction(static_cast<int>(wp), static_cast<uint32_t>(lp));
        *result = 0;
        return true;
    };
    auto window = std::make_unique<HostWindow>(std::move(args));
    // Only a window that was really created may serve as a parent, while the object is kept in
    // either case.
    if (window->hwnd()) m_hosts.push_back(window->hwnd());
    m_windows.push_back(std::move(window));
}

// Destroys the window but keeps its object in m_windows, because this can run inside that window's
// own onMessage handler.
void HostileHost::CloseHostWindow(HWND h)
{
    for (auto& window : m_windows)
        if (window->hwnd() == h) window->Destroy();
}

// Records a failure that does not stop the test. The seed and step tell where in the run it
// happened.
void HostileHost::Fault(const std::string& what)
{
    ++stats.failures;
    ADD_FAILURE() << "seed " << m_seed << " step " << g_log.step.load() << ": " << what;
}

// Callers log an export call before they make it, so the entry exists even when the call never
// returns.
void HostileHost::Log(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    g_log.Add(m_depth, fmt, args);
    va_end(args);
}

// Counts the finished call towards the length of the run and turns a wrong result into a fault.
void HostileHost::Expect(int32_t got, int32_t expected, const char* what, HWND h)
{
    ++stats.calls;
    if (got != expected)
        Fault(std::string(what) + " on " + std::to_string(reinterpret_cast<uintptr_t>(h)) + " returned " +
              std::to_string(got) + ", expected " + std::to_string(expected));
}

// Handles messages for about the given time; 0 means a single round.
void HostileHost::PumpBriefly(DWORD ms)
{
    const ULONGLONG until = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        // The limit of 256 keeps a window that posts to itself without end from holding the loop
        // past its time.
        for (int i = 0; i < 256 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (GetTickCount64() >= until) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
}

void HostileHost::Callback(const int32_t* ids, const int32_t* values, int32_t count, void* user)
{
    if (g_host) g_host->OnCallback(ids, values, count, static_cast<PageCtx*>(user));
}

// Checks what the library reports, then sometimes calls back into it. The checks come first so
// that they also hold in quiet mode and at full depth.
void HostileHost::OnCallback(const int32_t* ids, const int32_t* values, int32_t count, PageCtx* ctx)
{
    ++stats.callbacks;
    ++ctx->callbacks;
    if (ctx->released) Fault("page " + ctx->code + " called the host after Uninitialize let it go");
    // A preset without pairs is reported with count 0.
    const bool sane = count >= 0 && count <= 4096 && (count == 0 || (ids && values));
    if (!sane) Fault("callback with count " + std::to_string(count));
    if (GetCurrentThreadId() != m_threadId) Fault("callback on another thread");
    // Ends here for a malformed callback too, so its arrays are never read.
    if (m_quiet || !sane) return;
    Log("callback %s %d pairs, first (%d, %d)", ctx->code.c_str(), count, count ? ids[0] : 0, count ? values[0] : 0);
    // The first notification comes before Initialize returns: the page is the new child.
    if (ctx->creating && !ctx->hwnd && ctx->hostParent) {
        // Takes the unregistered dialog child of the parent as the new page. This is tried only on
        // host windows, where the children are pages.
        for (HWND c = GetWindow(ctx->parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            GetClassNameW(c, cls, 16);
            if (wcscmp(cls, L"#32770") == 0 && !IsRegistered(c)) ctx->hwnd = c;
        }
        // Registered already here, so that exports called from within this first notification are
        // expected to find the page.
        if (ctx->hwnd) m_registered[ctx->hwnd] = ctx;
    }
    if (m_depth >= kMaxCallbackDepth) return;
    // Callback choices come from their own stream, so that the steps do not shift when
    // timing changes how often the pages call back.
    std::mt19937_64 saved = m_rng;
    // Seed, step and a running number together give callbacks of the same step different choices.
    // The state saved above is put back at the end, so the outer sequence goes on as if nothing
    // had been drawn.
    m_rng.seed(m_seed ^ (static_cast<uint64_t>(g_log.step.load()) << 20) ^
               (m_nCallbackSerial++ * 0x9E3779B97F4A7C15ull));
    // Four callbacks in ten act, with one to three calls each.
    const int actions = Chance(0.4) ? 1 + static_cast<int>(Below(3)) : 0;
    ++m_depth;
    for (int i = 0; i < actions && !Stopped(); ++i) {
        ++stats.reentrant;
        ReentrantAction(ctx);
    }
    --m_depth;
    m_rng = saved;
}

// Makes one call from inside a page's callback, preferring that page itself, since it is then in
// the middle of its own work.
void HostileHost::ReentrantAction(PageCtx* ctx)
{
    // An earlier action of the same callback may have released the page, and its handle must then
    // no longer count as its own.
    HWND self = ctx->released ? nullptr : ctx->hwnd;
    const uint32_t r = Below(100);
    if (r < 35) {
        HWND h = Chance(0.7) && self ? self : AnyHandle();
        CallSetParameter(h);
    } else if (r < 40) {
        // Releases the page whose callback is still running.
        if (self && CanLose()) CallUninitialize(self);
    } else if (r < 45) {
        CallUninitialize(CanLose() ? LivePage() : AnyInvalidHandle());
    } else if (r < 55) {
        CallAddPreset(self && Chance(0.7) ? self : AnyHandle());
    } else if (r < 65) {
        CallSetProperty(self && Chance(0.7) ? self : AnyHandle());
    } else if (r < 80) {
        Input(self && IsWindow(self) && Chance(0.6) ? self : WindowedPage());
    } else if (r < 83) {
        // Destroys the host under the page that is calling. The page loses its window but stays
        // registered.
        if (self && ctx->hostParent && IsWindow(ctx->parent) && CanLose()) DestroyParent(ctx->parent);
    } else if (r < 90) {
        CallPrompt(self && Chance(0.5) ? self : AnyHandle());
    } else if (r < 93) {
        if (m_creations < m_maxCreations) CreatePage(0, HostParent(), Pick(kCodes), true);
    } else {
        CallInitializeGarbage();
    }
}

// Runs when a host receives the posted message, ideally while a question of the chosen page is
// open.
void HostileHost::PostedAction(int action, uint32_t salt)
{
    std::mt19937_64 saved = m_rng;
    // Seeded from the message, so the choices do not depend on how far the main sequence had got
    // when it arrived.
    m_rng.seed(m_seed ^ salt);
    // The page may have been released since the message was posted, so each case asks IsRegistered
    // before using it.
    HWND page = reinterpret_cast<HWND>(m_postedPage);
    Log("posted action %d inside a modal loop", action);
    ++m_depth;
    switch (action) {
    // Releases the page from under its own open question, as long as enough others remain.
    case 0: CallUninitialize(IsRegistered(page) && CanLose() ? page : AnyInvalidHandle()); break;
    case 1:
        if (IsRegistered(page) && m_registered[page]->hostParent && IsWindow(m_registered[page]->parent) && CanLose())
            DestroyParent(m_registered[page]->parent);
        break;
    case 2: CallSetParameter(IsRegistered(page) ? page : AnyHandle()); break;
    case 3: CallSetProperty(IsRegistered(page) ? page : AnyHandle()); break;
    default: Input(IsRegistered(page) && IsWindow(page) ? page : WindowedPage()); break;
    }
    --m_depth;
    m_rng = saved;
}

// Makes one random move. The rates are in thousandths: 300 parameter calls, 300 inputs and 91
// rounds of misuse, but only a few steps that create or lose pages, so that pages live through
// many calls.
void HostileHost::Step()
{
    // Refilling comes before the draw, as long as the creation limit allows it.
    if (WindowedPages() < kMinPages && m_creations < m_maxCreations) {
        CreateAnywhere();
        return;
    }
    const uint32_t r = Below(1000);
    if (r < 300) CallSetParameter(AnyHandle());
    else if (r < 380) CallAddPreset(AnyHandle());
    else if (r < 460) CallSetProperty(AnyHandle());
    else if (r < 760) Input(WindowedPage());
    else if (r < 820) CallUninitialize(Chance(0.03) && CanLose() ? LivePage() : AnyInvalidHandle());
    else if (r < 880) CallInitializeGarbage();
    else if (r < 900) CallPrompt(Chance(0.1) ? WindowedPage() : AnyInvalidHandle());
    else if (r < 902) {
        if (m_creations < m_maxCreations) CreateAnywhere();
    } else if (r < 904) {
        if (HWND h = LivePage(); h && IsWindow(h) && CanLose()) CallUninitialize(h);
    } else if (r < 906) {
        // At least one host is kept, and the same branch otherwise adds one, so hosts come and go
        // at similar rates.
        if (m_hosts.size() > 1 && Chance(0.5) && CanLose()) DestroyParent(HostParent());
        else NewHost();
    } else if (r < 909) {
        // A question with an action waiting in the queue.
        HWND page = WindowedPage();
        // The page may sit inside another page or control. Only the host windows at the root
        // understand the posted message, so other roots are left out.
        HWND root = page ? GetAncestor(page, GA_ROOT) : nullptr;
        if (page && std::find(m_hosts.begin(), m_hosts.end(), root) != m_hosts.end()) {
            // There is one slot, so a later post replaces the page for a message that is still
            // waiting.
            m_postedPage = reinterpret_cast<uintptr_t>(page);
            // Posted, not sent, so it stays in the queue until the question opened next runs its
            // message loop. If no question opens, the pump after the step delivers it.
            PostMessageW(root, WM_HOSTILE_ACTION, Below(5), static_cast<LPARAM>(m_rng()));
            ++stats.posted;
            if (Chance(0.5)) CallPrompt(page);
            else ClickChild(page, Chance(0.5) ? 152 : 151);
        }
    } else {
        // The cheapest misuse: exports on handles that are no page at all.
        HWND h = AnyHandle();
        // Registered handles are skipped, because the calls below expect a refusal and the last
        // one would release the page.
        if (!IsRegistered(h)) {
            Log("every export on %p", static_cast<void*>(h));
            // Any value would do; it only has to be unchanged afterwards.
            int32_t flag = 5;
            Expect(m_dll.SetParameter(h, AnyId(), AnyValue()), 0, "SetParameter", h);
            Expect(m_dll.AddPreset(h, L"x", 0, nullptr, nullptr), 0, "AddPreset", h);
            Expect(m_dll.SetProperty(h, 0, 2, L"ZP21;APORenderGFX;x"), 0, "SetProperty", h);
            Expect(m_dll.PromptTechnologyChange(h, L"a", L"b", &flag), 0, "PromptTechnologyChange", h);
            Expect(m_dll.Uninitialize(h), 0, "Uninitialize", h);
            if (flag != 5) Fault("PromptTechnologyChange wrote the flag of a handle that is no page");
        }
    }
}

void HostileHost::CallSetParameter(HWND h)
{
    const int32_t id = AnyId(), value = AnyValue();
    Log("SetParameter(%p, %d, %d)", static_cast<void*>(h), id, value);
    // Decided before the call, since a callback during it may release the page. A page found on
    // entry must still return 1.
    const int32_t expected = IsRegistered(h) ? 1 : 0;
    Expect(m_dll.SetParameter(h, id, value), expected, "SetParameter", h);
}

void HostileHost::CallUninitialize(HWND h)
{
    Log("Uninitialize(%p)", static_cast<void*>(h));
    // Looked up first, because the context must still be at hand when the entry is erased.
    const bool registered = IsRegistered(h);
    PageCtx* ctx = registered ? m_registered[h] : nullptr;
    const int32_t got = m_dll.Uninitialize(h);
    Expect(got, registered ? 1 : 0, "Uninitialize", h);
    if (registered) {
        m_registered.erase(h);
        // Set only after Uninitialize has returned, so a callback made during it is no fault. The
        // context itself stays in m_pages, where a late callback can still be caught.
        ctx->released = true;
        // Released handles are kept as input for AnyHandle and for creations with a dead parent.
        m_stale.push_back(h);
    }
}

void HostileHost::CallAddPreset(HWND h)
{
    const int32_t expected = IsRegistered(h) ? 1 : 0;
    // Names: none (the host's factory presets go), empty, blanks, garbage, very long.
    std::wstring name;
    bool nullName = false;
    switch (Below(8)) {
    case 0: nullName = true; break;
    case 1: name = L""; break;
    case 2: name = L"   \t "; break;
    case 3: name = L" Music "; break;
    case 4: name = GarbageWide(AnyLength() % 300); break;
    // Only six such names exist, so the same preset is often added again.
    default: name = L"Preset " + std::to_wstring(Below(6)); break;
    }
    // After more than 40 additions a null name clears the factory presets, which keeps the lists
    // from growing through the whole run.
    if (m_factoryAdded > 40) nullName = true;
    // The string ends right before a page without access, so reading past its terminator faults at
    // once.
    const WCHAR* pName = nullName ? nullptr : m_wide.PlaceString(name);
    std::vector<int32_t> ids, values;
    int32_t count = 0;
    const int32_t* pIds = nullptr;
    const int32_t* pValues = nullptr;
    switch (Below(7)) {
    case 0: count = 0; break;
    case 1:
        count = INT32_MAX;
        ++stats.garbageArgs;
        break;  // with no arrays
    case 2:
        count = Chance(0.5) ? -1 : INT32_MIN;
        ++stats.garbageArgs;
        break;
    case 3:
        count = 1 + static_cast<int32_t>(Below(8));
        ++stats.garbageArgs;
        break;  // one array missing
    default: count = 1 + static_cast<int32_t>(Below(Chance(0.1) ? 2000 : 40)); break;
    }
    // Decides which arrays are passed. INT32_MAX and counts below 1 get 3, so no array is built
    // for them at this point.
    const int arrays = count > 0 && count <= 2000 ? static_cast<int>(Below(4)) : 3;
    for (int32_t i = 0; i < count && count <= 2000; ++i) {
        ids.push_back(Chance(0.1) ? static_cast<int32_t>(m_rng()) : AnyId());
        values.push_back(AnyValue());
    }
    // 0: both arrays; 1: no identifiers; 2: no values; 3: none.
    const bool pairs = count > 0 && count <= 2000;
    if (pairs && (arrays == 0 || arrays == 2)) pIds = m_ids32.Place(ids);
    if (pairs && (arrays == 0 || arrays == 1)) pValues = m_values32.Place(values);
    // Half of the negative counts come with four valid pairs, so the page has to refuse the count
    // itself and not just the null pointers. Taken as unsigned, the count would run into the guard
    // page.
    if (count < 0 && Chance(0.5)) {
        ids.assign(4, 103);
        values.assign(4, 1);
        pIds = m_ids32.Place(ids);
        pValues = m_values32.Place(values);
    }
    Log("AddPreset(%p, %s%.20ls, %d, %p, %p)", static_cast<void*>(h), nullName ? "(null)" : "",
        nullName ? L"" : name.c_str(), count, static_cast<const void*>(pIds), static_cast<const void*>(pValues));
    Expect(m_dll.AddPreset(h, pName, count, pIds, pValues), expected, "AddPreset", h);
    // Counts presets over all pages together and starts again from 0 once a null name has cleared
    // them.
    if (expected) m_factoryAdded = nullName ? 0 : m_factoryAdded + 1;
}

void HostileHost::CallSetProperty(HWND h)
{
    const int32_t expected = IsRegistered(h) ? 1 : 0;
    int32_t selector = 0;
    if (Chance(0.15)) {
        selector = Chance(0.5) ? 1 : (Chance(0.5) ? -1 : INT32_MIN);
        ++stats.garbageArgs;
    }
    int32_t kind = Chance(0.45) ? 1 : 2;
    if (Chance(0.15)) {
        const int32_t others[] = {0, 3, -1, 255, INT32_MIN, INT32_MAX};
        kind = Pick(others);
        ++stats.garbageArgs;
    }
    const void* data = nullptr;
    std::wstring text;
    // The page should not look at the data for these combinations, yet the call still returns 1,
    // because the result only says whether the page was found.
    const bool ignored = selector != 0 || (kind != 1 && kind != 2);
    if (ignored && Chance(0.7)) {
        // Data the page must not even look at.
        data = reinterpret_cast<const void*>(static_cast<uintptr_t>(0xDEAD0000u + Below(0x10000)));
    } else if (kind == 2 && Chance(0.2)) {
        // A string-resource identifier in place of the pointer.
        data = reinterpret_cast<const void*>(static_cast<uintptr_t>(Chance(0.5) ? Below(0x10000) : 0xFFFF));
    } else if (Chance(0.05)) {
        data = nullptr;
    } else {
        switch (Below(5)) {
        case 0:
            text = std::wstring(Chance(0.5) ? L"ZP21" : L"ZP22") + L";APORenderGFX;{0.0.0.00000000}.{" +
                   std::to_wstring(Below(4)) + L"}";
            break;
        case 1: text = L";;" + GarbageWide(AnyLength() % 600); break;
        case 2: text = std::wstring(Below(400), L';'); break;
        // The prefix has 17 characters, so the whole text is 271 to 282 long.
        case 3: text = L"{0.0.0.00000000}." + std::wstring(254 + Below(12), L'x'); break;
        default: text = GarbageWide(AnyLength()); break;
        }
        data = m_wide.PlaceString(text);
        if (text.size() > 256) ++stats.garbageArgs;
    }
    Log("SetProperty(%p, %d, %d, %p len %d)", static_cast<void*>(h), selector, kind, data,
        static_cast<int>(text.size()));
    Expect(m_dll.SetProperty(h, selector, kind, data), expected, "SetProperty", h);
}

void HostileHost::CallPrompt(HWND h)
{
    // Needs the window as well: a registered page whose parent was destroyed cannot show the
    // question and returns 0, unlike with the other exports.
    const bool windowed = IsRegistered(h) && IsWindow(h);
    std::wstring a = Chance(0.3) ? GarbageWide(AnyLength() % 3000) : L"VexaBeam";
    std::wstring b = Chance(0.3) ? GarbageWide(AnyLength() % 300) : L"VexaEC";
    const WCHAR* pa = Chance(0.1) ? nullptr : m_wide.PlaceString(a);
    // A second buffer, because Place puts its data at the end of the buffer and would overwrite
    // the first name.
    const WCHAR* pb = Chance(0.1) ? nullptr : m_wide2.PlaceString(b);
    int32_t flag = static_cast<int32_t>(Below(3));
    const int32_t before = flag;
    const bool nullFlag = Chance(0.2);
    Log("PromptTechnologyChange(%p, %p, %p, %s)", static_cast<void*>(h), static_cast<const void*>(pa),
        static_cast<const void*>(pb), nullFlag ? "null" : "flag");
    if (windowed) ++stats.prompts;
    Expect(m_dll.PromptTechnologyChange(h, pa, pb, nullFlag ? nullptr : &flag), windowed ? 1 : 0,
           "PromptTechnologyChange", h);
    // Closed with Cancel: the check box's state is not taken.
    if (flag != before) Fault("the prompt wrote its flag although it was cancelled or never shown");
}

void HostileHost::CallInitializeGarbage()
{
    // Codes no page has, or a parent that is no window: nothing is made, cheaply.
    std::string init;
    // A good parent, so that in the first six cases the code alone is the reason for the refusal.
    HWND parent = HostParent();
    const uint32_t r = Below(8);
    switch (r) {
    case 0: init = GarbageBytes(AnyLength()); break;
    case 1: init = "zp21;APORenderGFX;x"; break;
    case 2: init = "ZP2"; break;
    case 3: init = std::string(60000 + Below(5000), 'Z'); break;
    case 4: init = ";ZP21;" + GarbageBytes(Below(300)); break;
    case 5: init = "ZP99;;;;"; break;
    default: {
        // A good code with a parent that is gone, made up or null.
        init = Pick(kCodes);
        HWND bad[] = {nullptr, reinterpret_cast<HWND>(static_cast<uintptr_t>(m_rng())),
                      m_stale.empty() ? nullptr : m_stale[Below(static_cast<uint32_t>(m_stale.size()))],
                      m_deadHosts.empty() ? nullptr : m_deadHosts[Below(static_cast<uint32_t>(m_deadHosts.size()))]};
        parent = bad[Below(4)];
        // A random or reused handle may happen to belong to a real window, on which the good code
        // would succeed, so null takes its place.
        if (IsWindow(parent)) parent = nullptr;
        break;
    }
    }
    const bool nullInit = Chance(0.05);
    const char* pInit = nullInit ? nullptr : m_narrow.PlaceString(init);
    PageCtx& ctx = m_pages.emplace_back();
    ctx.code = "garbage";
    Log("Initialize(%p, %.24s len %d)", static_cast<void*>(parent), nullInit ? "(null)" : init.c_str(),
        static_cast<int>(init.size()));
    ++stats.calls;
    ++stats.garbageArgs;
    HWND got = m_dll.Initialize(parent, pInit, static_cast<INT_PTR>(m_rng()), Callback, &ctx);
    if (got) {
        Fault("Initialize made a page from garbage: " + init.substr(0, 24));
        ctx.hwnd = got;
        // The unwanted page is registered all the same, so that CloseAll releases it.
        m_registered[got] = &ctx;
    }
}

// One creation in ten aims at a page or one of its controls as parent. The last argument tells
// CreatePage whether a failure is a fault.
void HostileHost::CreateAnywhere()
{
    const uint32_t r = Below(20);
    HWND parent = HostParent();
    if (r == 0) {
        if (HWND page = WindowedPage()) parent = page;
    } else if (r == 1) {
        if (HWND c = ChildOf(WindowedPage())) parent = c;
    }
    const char* code = Chance(0.1) ? Pick(kSurroundCodes) : Pick(kCodes);
    const int tail = static_cast<int>(Below(4));
    CreatePage(tail, parent, code, std::find(m_hosts.begin(), m_hosts.end(), parent) != m_hosts.end());
}

void HostileHost::CreatePage(int tail, HWND parent, const char* code, bool hostParent)
{
    std::string init = code;
    if (tail == 1) init += ";APORenderGFX;{0.0.0.00000000}.{" + std::to_string(Below(100)) + "}";
    else if (tail == 2) init += ";" + GarbageBytes(Below(300)) + ";" + GarbageBytes(AnyLength() % 2000);
    else if (tail == 3) init += ";;" + GarbageBytes(258 + Below(4));
    // The library keeps the address of this entry as its user pointer, so entries must neither
    // move nor be removed while the run lasts.
    PageCtx& ctx = m_pages.emplace_back();
    ctx.code = code;
    ctx.parent = parent;
    ctx.hostParent = hostParent;
    // Lets OnCallback recognise a notification that arrives before Initialize has returned the
    // handle.
    ctx.creating = true;
    ++m_creations;
    ++stats.creations;
    Log("Initialize(%p, %.40s len %d)%s", static_cast<void*>(parent), init.c_str(), static_cast<int>(init.size()),
        hostParent ? "" : " (not a host window)");
    ++stats.calls;
    HWND got = m_dll.Initialize(parent, m_narrow.PlaceString(init), 0, Callback, &ctx);
    ctx.creating = false;
    // CallUninitialize has already taken the page out of the record, so nothing is left to undo.
    if (ctx.released) {
        // Let go from inside its own first notification: no handle comes back.
        if (got) Fault("Initialize returned a page that was let go while it was made");
        return;
    }
    if (!got) {
        ++stats.failedCreations;
        // Failure is a fault only on a living host. The parent is tested after the call, since a
        // callback may have destroyed it meanwhile.
        if (hostParent && IsWindow(parent)) Fault(std::string("Initialize of ") + code + " on a host window failed");
        // Removes the page that the first callback had registered, as it did not come into being.
        if (ctx.hwnd) m_registered.erase(ctx.hwnd);
        return;
    }
    if (ctx.hwnd && ctx.hwnd != got) Fault("the page that called back is not the page Initialize returned");
    ctx.hwnd = got;
    // Needed for pages that sent no notification while being made; for the others it repeats the
    // same entry.
    m_registered[got] = &ctx;
    // (The callback may have destroyed the parent already: the page then stays registered.)
    if (IsWindow(parent) && GetParent(got) != parent) {
        wchar_t cls[32] = {};
        GetClassNameW(parent, cls, 32);
        char text[200];
        snprintf(text, sizeof text, "the new page %s is a child of %p, not of the %ls %p it was given (IsWindow %d)",
                 code, static_cast<void*>(GetParent(got)), cls, static_cast<void*>(parent), IsWindow(parent));
        Fault(text);
    }
}

void HostileHost::DestroyParent(HWND parent)
{
    Log("DestroyWindow(parent %p)", static_cast<void*>(parent));
    ++stats.parentsDestroyed;
    auto it = std::find(m_hosts.begin(), m_hosts.end(), parent);
    // Taken out before the window goes, so that callbacks during the destruction cannot pick it as
    // a parent. Its pages stay in m_registered, and the exports must go on accepting them.
    if (it != m_hosts.end()) m_hosts.erase(it);
    m_deadHosts.push_back(parent);
    CloseHostWindow(parent);
}

void HostileHost::ClickChild(HWND page, int id)
{
    if (HWND c = GetDlgItem(page, id)) {
        Log("BM_CLICK %d of %p", id, static_cast<void*>(page));
        ++stats.inputs;
        // Sent, not posted, so it returns only after a question opened by the click has been
        // answered.
        SendMessageW(c, BM_CLICK, 0, 0);
    }
}

// Sends one random input to a page or one of its controls. Identifiers, codes and sender handles
// need not fit together, so a page may see a notification that names a control it does not have.
void HostileHost::Input(HWND page)
{
    if (!page || !IsWindow(page)) return;
    ++stats.inputs;
    HWND child = ChildOf(page);
    const int childId = child ? GetDlgCtrlID(child) : 0;
    RECT rc = {};
    if (child) GetClientRect(child, &rc);
    const LPARAM centre = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    const uint32_t r = Below(100);
    if (r < 30 && child) {
        // Save and delete ask a question; the watcher answers it (questions are slow: few).
        const int id = GetDlgCtrlID(child);
        if ((id == 151 || id == 152) && Chance(0.8)) return;
        Log("BM_CLICK child %d of %p", childId, static_cast<void*>(page));
        SendMessageW(child, BM_CLICK, 0, 0);
    } else if (r < 45 && child) {
        Log("mouse click child %d of %p", childId, static_cast<void*>(page));
        SendMessageW(child, WM_MOUSEMOVE, 0, centre);
        SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        // The drag may end up to 39 pixels to the right of the control or 9 below it.
        SendMessageW(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Below(rc.right + 40), Below(rc.bottom + 10)));
        SendMessageW(child, WM_LBUTTONUP, 0, centre);
    } else if (r < 65) {
        // 70 percent lie from 95 to 209, around the identifiers of the header; the rest covers the
        // whole 16-bit range.
        const int id = Chance(0.7) ? static_cast<int>(95 + Below(115)) : static_cast<int>(Below(0x10000));
        const WORD code = Chance(0.6) ? BN_CLICKED : (Chance(0.5) ? CBN_SELCHANGE : static_cast<WORD>(Below(0x10000)));
        const LPARAM from =
            Chance(0.5) ? reinterpret_cast<LPARAM>(child) : (Chance(0.5) ? 0 : static_cast<LPARAM>(m_rng()));
        Log("WM_COMMAND(%d, code %u) to %p", id, code, static_cast<void*>(page));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, code), from);
    } else if (r < 75) {
        const WPARAM id = Chance(0.8) ? 95 + Below(115) : static_cast<WPARAM>(m_rng());
        Log("0x600(%d) to %p", static_cast<int>(id), static_cast<void*>(page));
        SendMessageW(page, 0x600, id, static_cast<LPARAM>(m_rng()));
    } else if (r < 85) {
        const WORD codes[] = {SB_THUMBPOSITION, SB_THUMBTRACK, SB_ENDSCROLL, SB_LINEUP, 0xFFFF};
        const WORD code = Pick(codes);
        const LPARAM from = Chance(0.8) ? reinterpret_cast<LPARAM>(child) : static_cast<LPARAM>(m_rng() & 0xFFFFFFF);
        Log("WM_HSCROLL(%u) from child %d of %p", code, childId, static_cast<void*>(page));
        SendMessageW(page, Chance(0.5) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, Below(200)), from);
    } else if (r < 92 && child) {
        const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_SPACE};
        const WPARAM key = Pick(keys);
        Log("key %d to child %d of %p", static_cast<int>(key), childId, static_cast<void*>(page));
        SendMessageW(child, WM_KEYDOWN, key, 1);
        // Bits 30 and 31 mark the key as previously down and now released, as in a real WM_KEYUP.
        SendMessageW(child, WM_KEYUP, key, 0xC0000001);
    } else {
        HWND combo = GetDlgItem(page, 150);
        if (!combo) return;
        // -1 clears the selection and INT_MAX lies beyond the end of the list, so the page must
        // cope with a change that leaves nothing selected.
        const WPARAM sel = Chance(0.7) ? Below(6) : static_cast<WPARAM>(Chance(0.5) ? -1 : INT_MAX);
        Log("preset list pick %d on %p", static_cast<int>(sel), static_cast<void*>(page));
        SendMessageW(combo, CB_SETCURSEL, sel, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(150, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
}

}  // namespace testing_support
