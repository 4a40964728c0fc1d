// Which preset values are left out because the device makes their control unavailable.
// No Windows header.
#pragma once

// family, layout: the panel's classification; output and input: the host's device types
// (-1 until the host sends one).
bool SkipPresetValue(int nEffectFamily, int nPanelLayout, int nOutputType, int nInputType, int nId);
