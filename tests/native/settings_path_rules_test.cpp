#include "settings/settings_path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring ModulePath(uint32_t kind, uint32_t stream)
{
    wchar_t buffer[kRegistryPathChars];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    buffer[kRegistryPathChars - 1] = 0;
    if (!GetModuleKeyPath(kind, stream, buffer)) return buffer[0] == L'#' ? L"<untouched>" : L"<changed>";
    return buffer;
}

TEST(ModuleKeyPath, TableOfKindsAndStreams)
{
    struct Case {
        uint32_t kind, stream;
        const wchar_t* path;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, L"SOFTWARE\\Kelvar Audio\\VexaAudio\\General"},
        {0, 1, L"SOFTWARE\\Kelvar Audio\\VexaAudio\\Stream1"},
        {2, 9, L"SOFTWARE\\Kelvar Audio\\VexaVolumeSD\\Stream9"},
        {4, 3, L"SOFTWARE\\Kelvar Audio\\VexaVoice\\Stream3"},
        {5, 0, L"SOFTWARE\\Kelvar Audio\\VexaSpeech\\General"},
        {6, 2, L"SOFTWARE\\Kelvar Audio\\VexaAudio_B\\Stream2"},
        {7, 0, L"SOFTWARE\\Kelvar Audio\\VexaVoice_PSS\\General"},
        {8, 4, L"SOFTWARE\\Kelvar Audio\\VexaAudio_DockA\\Stream4"},
        {9, 0, L"SOFTWARE\\Kelvar Audio\\VexaAudio_DockB\\General"},
        {11, 2, L"SOFTWARE\\Kelvar Audio\\VexaAudio\\Stream2"},  // same module as kind 0
        {12, 1, L"SOFTWARE\\Kelvar Audio\\VexaVoice_Dock_A\\Stream1"},
        {13, 0, L"SOFTWARE\\Kelvar Audio\\VexaVoice_B\\General"},
        {14, 5, L"SOFTWARE\\Kelvar Audio\\VexaVoice_Dock_B\\Stream5"},
        {0, 4294967295u, L"SOFTWARE\\Kelvar Audio\\VexaAudio\\Stream4294967295"},
        // No module: the buffer stays as it was.
        {1, 0, L"<untouched>"}, {3, 0, L"<untouched>"}, {10, 2, L"<untouched>"}, {15, 0, L"<untouched>"},
        {4294967295u, 0, L"<untouched>"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ModulePath(c.kind, c.stream), c.path) << "kind " << c.kind << " stream " << c.stream;
    EXPECT_FALSE(GetModuleKeyPath(0, 0, nullptr));
}

TEST(EffectKind, NamesCompareWholeAndCaseSensitively)
{
    struct Case {
        const wchar_t* name;
        uint32_t kind;
        bool dock;
    };
    // clang-format off
    const Case cases[] = {
        {L"APORenderGFX", 0, false},      {L"APORenderA", 0, false},        {L"ExternalModule", 0, false},
        {L"APOQXCaptureLFX", 4, false},   {L"APOQXCaptureA", 4, false},     {L"APORenderB", 6, false},
        {L"APORenderDockA", 8, true},     {L"APORenderDockB", 9, true},     {L"APOQXCaptureDock", 12, true},
        {L"APOQXCaptureDockA", 12, true}, {L"APOQXCaptureB", 13, false},    {L"APOQXCaptureDockB", 14, true},
        {L"", 0, false},                  {L"aporenderdocka", 0, false},    {L"APORenderDockA ", 0, false},
        {L"APORenderDock", 0, false},     {L"Unknown", 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(EffectKindFromName(c.name), c.kind);
        EXPECT_EQ(IsDockKindName(c.name), c.dock);
        EXPECT_EQ(SettingsBasePath(c.name), c.dock ? L"Software\\Kelvar Audio\\VexaAudio_Dock\\General"
                                                   : L"Software\\Kelvar Audio\\VexaAudio\\General");
    }
}

TEST(SettingsPathForStream, StreamPartAndBounds)
{
    const std::wstring general = L"Software\\Kelvar Audio\\VexaAudio\\General";
    const std::wstring dock = L"Software\\Kelvar Audio\\VexaAudio_Dock\\General";
    EXPECT_EQ(SettingsPathForStream(L"APORenderA", 0), general + L"\\");
    EXPECT_EQ(SettingsPathForStream(L"APORenderA", 9), general + L"\\Stream9");
    EXPECT_EQ(SettingsPathForStream(L"APORenderDockA", 3), dock + L"\\Stream3");
    EXPECT_EQ(SettingsPathForStream(L"APORenderDockA", 10), general);
    EXPECT_EQ(SettingsPathForStream(L"", 2), general);
}

TEST(FindStreamForEndpoint, LowestExactMatch)
{
    const StreamMap map = {{7, "dev-b"}, {2, "dev-a"}, {5, "dev-b"}, {0, "dev"}};
    EXPECT_EQ(FindStreamForEndpoint(map, "dev-b"), 5);
    EXPECT_EQ(FindStreamForEndpoint(map, "dev-a"), 2);
    EXPECT_EQ(FindStreamForEndpoint(map, "dev"), 0);
    EXPECT_EQ(FindStreamForEndpoint(map, "DEV"), -1);   // byte for byte
    EXPECT_EQ(FindStreamForEndpoint(map, "dev-"), -1);  // and in length
    EXPECT_EQ(FindStreamForEndpoint(map, ""), -1);
    EXPECT_EQ(FindStreamForEndpoint(StreamMap{{1, ""}}, ""), -1);
}

TEST(EndpointIdFromPropertyValue, SizesAndTerminators)
{
    std::string id;
    const uint8_t withZero[] = {'a', 'b', 0, 'c'};
    EXPECT_TRUE(EndpointIdFromPropertyValue(withZero, 4, id));
    EXPECT_EQ(id, "ab");
    const uint8_t noZero[] = {'x', 0xE9, 'y'};
    EXPECT_TRUE(EndpointIdFromPropertyValue(noZero, 3, id));
    EXPECT_EQ(id, "x\xe9y");
    const std::string big(4096, 'q');
    for (size_t size : {size_t(1), size_t(259)}) {
        EXPECT_TRUE(EndpointIdFromPropertyValue(reinterpret_cast<const uint8_t*>(big.data()), size, id));
        EXPECT_EQ(id.size(), size);
    }
    for (size_t size : {size_t(0), size_t(260), size_t(4096)})
        EXPECT_FALSE(EndpointIdFromPropertyValue(reinterpret_cast<const uint8_t*>(big.data()), size, id)) << size;
    EXPECT_FALSE(EndpointIdFromPropertyValue(nullptr, 5, id));
}

}  // namespace
