// The three small numbers that a page takes from its catalogue row and that every layout and
// rule switches on: effect family (0 to 7), panel layout and catalogue edition. Each layer of
// the library reads them, so they live below all of them.
#pragma once

// Which page a catalogue row builds.
enum PanelLayout : int {
    kLayoutMainStereo = 0,  // main render page, stereo
    kLayoutEqualiser = 1,
    kLayoutSimpleRender = 2,
    kLayoutCapture = 3,
    kLayoutMainSurround = 4,  // main render page, surround
};

// The edition of every page this library builds; rows of the other editions build none.
constexpr int kThisEdition = 2;

// Families 5 and 6 carry the surround effects: the host hears the output channel count, the
// bass mode may be set per speaker set, and their pages ask more of the device's channels.
constexpr bool IsSurroundFamily(int nFamily) { return nFamily == 5 || nFamily == 6; }

// A main render page, stereo or surround.
constexpr bool IsMainRenderLayout(int nLayout)
{
    return nLayout == kLayoutMainStereo || nLayout == kLayoutMainSurround;
}
