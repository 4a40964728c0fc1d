// The equaliser's tuning aid: one debugger line per factory preset. No Windows header.
#pragma once

#include <string>

#include "presets/preset_format.h"

// "\"name\"" then, for bands 130 to 139, a tab and the stored value / 10 printed with %g (0
// for a band the preset has no value for), then a line feed.
std::wstring TuningDumpLine(const std::wstring& name, const PresetValues& values);
