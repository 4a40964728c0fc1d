// The GUI-type catalogue: which panel a four-character code creates, and the effect family,
// panel layout and edition a panel derives from its row. No Windows header: this file also
// builds natively for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

struct GuiTypeRecord {
    const wchar_t* code;         // four characters
    const wchar_t* description;  // not read
    const void* moduleRecord;    // not read
    int32_t variant;             // not read
    const void* dpiVariants;     // not read
    int32_t dpiVariantCount;     // not read
    int32_t technology;          // 0 render enhancement, 1 volume levelling, 3 voice capture
    int32_t reserved2;
    uint32_t flags;  // GuiTypeFlag bits
    int32_t reserved3;
    int32_t sizes[4];
    int32_t generation;  // 1 to 7
    int32_t reserved4[2];
};

enum GuiTypeFlag : uint32_t {
    kGuiMainPanel = 0x800,
    kGuiEqualiserPanel = 0x1000,
    kGuiSimplePanel = 0x2000,
    kGuiRender = 0x4000,
    kGuiCapture = 0x8000,
    kGuiEdition0 = 0x10000,
    kGuiEdition1 = 0x20000,
    kGuiEdition2 = 0x40000,  // the rows this library handles
    kGuiSurround = 0x400000,
};

// The rows this library handles, in table order.
const GuiTypeRecord* GuiTypeCatalogue();
size_t GuiTypeCatalogueSize();

// First row whose code equals `code` exactly (case and length included), or null.
const GuiTypeRecord* FindGuiTypeRecord(const GuiTypeRecord* rows, size_t count, const wchar_t* code);
const GuiTypeRecord* FindGuiTypeRecord(const wchar_t* code);

// The classification a panel takes from its row; 0 where no rule holds.
int EffectFamilyOf(const GuiTypeRecord& row);
int PanelLayoutOf(const GuiTypeRecord& row);
int CatalogEditionOf(const GuiTypeRecord& row);

enum class PanelClass {
    None,
    Main,           // CKelvarPluginDlg
    Equaliser,      // CKelvarEqPluginDlg
    SimpleRender,   // CKelvarBasicPluginDlg
    CaptureMain,    // CKelvarCapturePluginDlg
    SimpleCapture,  // CKelvarBasicPluginDlg_Capture
};

struct PanelChoice {
    PanelClass panelClass;
    int microphoneMode;  // capture main panel only: 0, 1 single array microphone, 2
};

// The panel class a row creates; None for rows of other editions or flags that select no class.
PanelChoice SelectPanelClass(const GuiTypeRecord& row);
