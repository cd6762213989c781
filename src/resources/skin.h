#pragma once
// The program's own skin, registered by resource id: channel-line panel and its CH1..CH12 buttons
// (each checked button in its channel's curve colour), the graph's picture, slider tracks and
// thumbs, combo buttons, delay step buttons, the hand cursor, the string table and the menus.
// Each picture has a painter that draws it when something first asks for its id.
// One dark look throughout; colour-keyed bitmaps use magenta in their top-left pixel.

// When the pictures are drawn: at their first use (the program), or all at once while the skin is
// installed (the yardstick that the first-use path must match pixel for pixel).
enum class ArtDrawing { OnFirstUse, AllNow };

// Registers everything once; later calls do nothing. Needs a QGuiApplication (text).
void InstallSkin(ArtDrawing drawing = ArtDrawing::OnFirstUse);

// The key colour of transparent skin bitmaps (0x00BBGGRR).
constexpr unsigned SkinKeyColour = 0x00FF00FF;

// Resource ids that the skin provides.
namespace SkinId {
constexpr int GraphPicture = 1268;            // 565 x 74
constexpr int ChannelLineBackground = 968;    // 40 x 360
constexpr int HandCursor = 213;
constexpr int ComboNormal = 1273, ComboHover = 1274;
constexpr int UnitComboNormal = 1148, UnitComboHover = 1147;
constexpr int GainTrack = 357, GainTrackActive = 1337, GainThumb = 358, GainThumbActive = 282;
constexpr int LinkGroupMenu = 962;
constexpr int SpeakerMenuChinese = 106, SpeakerMenuEnglish = 107;
// Step buttons of read-only delay edits, zones 0..3 (64 x 20 and 56 x 18).
constexpr int StepButtonFirst = 804;
constexpr int SmallStepButtonFirst = 800;
// The level panel's horizontal slider (art of our own; the numbers are outside the resource
// ranges the program names).
constexpr int LevelTrack = 20001, LevelTrackActive = 20002, LevelThumb = 20003, LevelThumbActive = 20004;
}  // namespace SkinId

// The channel-line buttons: normal, hover and checked bitmap of channel 0..11.
struct ChannelButtonIds {
    int normal, hover, checked;
};
ChannelButtonIds ChannelLineButtonIds(int channel);
