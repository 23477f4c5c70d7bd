// The finale: the Great Song bursting free, the village celebrating at sunrise, and the
// last page of the storybook.
#include "common/Random.h"
#include "common/Text.h"
#include "story/Figures.h"
#include "story/IllustrationPainters.h"
#include "story/Pen.h"
#include "story/Props.h"
#include "story/Scenery.h"
#include "visual/Style.h"

#include "ui/ClosingCardLayout.h"

#include <cmath>

namespace story {
namespace {

// Shared by the burst's arcs and the scattered notes of the later pictures, so the song keeps one
// colour throughout the finale.
const Color kNoteGold = Rgb(255, 214, 90);

// Notes scattered over a region, each turned a little.
void FloatingNotes(Image& image, std::uint32_t seed, int count, float left, float top, float right, float bottom, float size)
{
    // Random starts afresh from the seed on each call, so a scatter depends on the arguments alone
    // and not on what was painted before it.
    Random random(seed);
    for (int i = 0; i < count; ++i)
        DrawMusicNote(image, random.Range(left, right), random.Range(top, bottom), size * random.Range(0.7f, 1.3f), kNoteGold,
                      random.Range(-0.5f, 0.5f), 0.3f);
}

} // namespace

// Paints from back to front: cave, dragon, song, ledge, then the party. Each step may cover the
// ones before it, so notes that drift low end up behind the ledge and the heroes.
Image PaintFinaleBurst()
{
    Image image(kPictureWidth, kPictureHeight);
    PaintDragonCave(image, 1.1f);
    const Placement dragon{600, 610, 290, false};
    DrawDragon(image, dragon, DragonMood::Dizzy);
    // the Great Song pours from the Dragon's mouth and fans out over the cave
    const Vec2 mouth = Pen(dragon.x, dragon.baseY, dragon.height, dragon.facingLeft).P(80, 96);
    // Drawn before the notes, so they pass over the glare; with radius 14 the rays reach 9 * 14 =
    // 126 pixels.
    Sun(image, mouth.x, mouth.y, 14, 14);
    Random random(81);
    for (int arc = 0; arc < 5; ++arc) {
        const float reach = 260 + 90 * arc, lift = random.Range(180, 320);
        for (int i = 1; i <= 9; ++i) {
            const float t = i / 9.0f;
            // 4t(1 - t) is 0 at both ends and 1 halfway, which lifts the arch by 0.8 * lift at t =
            // 0.5. The last term acts on arcs 1 and 3 only: they end 260 pixels below the mouth,
            // while the even arcs come back to its height.
            const float x = mouth.x - reach * t, y = mouth.y - lift * 4 * t * (1 - t) * 0.8f + 260 * t * t * (arc % 2);
            DrawMusicNote(image, x, y, 14 + 16 * t, kNoteGold, random.Range(-0.6f, 0.6f), 0.35f);
        }
    }
    PaintCaveLedge(image);
    DrawWedge(image, {150, 745, 220, false});
    DrawMervin(image, {255, 748, 210, false});
    StorybookFinish(image, 401);
    return image;
}

Image PaintFinaleDawn()
{
    Image image(kPictureWidth, kPictureHeight);
    Sky(image, {{0.0f, Rgb(96, 150, 226)}, {0.45f, Rgb(238, 190, 160)}, {0.68f, Rgb(255, 222, 160)}});
    Sun(image, 512, 500, 64, 16);
    // The hills follow the sun so that they hide its lower edge, which reaches down to y = 500 +
    // 64 = 564.
    Ridge(image, 520, 40, 200, 91, Rgb(120, 160, 110));
    Ridge(image, 600, 24, 260, 92, Rgb(90, 140, 80));
    PaintVillage(image, {Rgb(232, 212, 170), Rgb(182, 74, 52), Rgb(255, 226, 150), Rgb(52, 100, 56)});
    // Both strings share the point (462, 480), so they join into one garland.
    Bunting(image, {120, 530}, {462, 480}, 40, 93);
    Bunting(image, {462, 480}, {800, 520}, 40, 94);
    Ridge(image, 700, 10, 300, 95, Rgb(80, 128, 64));
    for (const Vec2& bird : {Vec2{200, 140}, Vec2{250, 170}, Vec2{780, 120}, Vec2{830, 150}, Vec2{700, 200}})
        DrawBird(image, bird.x, bird.y, 30, Rgb(60, 50, 70));
    // Note heads stay at y = 420 or above, clear of the tallest figure, whose top is at 742 - 250
    // = 492.
    FloatingNotes(image, 96, 22, 60, 60, 960, 420, 22);
    DrawWedge(image, {300, 740, 240, false});
    DrawDrunkard(image, {520, 742, 250, false});
    DrawMervin(image, {730, 742, 236, true});
    DrawCow(image, {905, 745, 150, true});
    StorybookFinish(image, 402);
    return image;
}

Image PaintFinaleEnd()
{
    Image image(kPictureWidth, kPictureHeight);
    FillAll(image, [](float x, float y, float) { return style::Parchment(x, y, 77); });
    for (float inset : {58.0f, 72.0f})
        Fill(image, Subtract(RoundRect(inset, inset, kPictureWidth - inset, kPictureHeight - inset, 18),
                             RoundRect(inset + 3, inset + 3, kPictureWidth - inset - 3, kPictureHeight - inset - 3, 16)),
             Rgb(150, 96, 40));
    for (const Vec2& corner : {Vec2{80, 80}, Vec2{944, 80}, Vec2{80, 688}, Vec2{944, 688}})
        Fill(image, Star(corner.x, corner.y, 18, 7, 4), Rgb(176, 112, 44));
    // Title and thanks above the line the score is printed on, the lute and its notes below.
    const float scoreBaseline = kClosingCardScoreBaseline * kPictureHeight;
    TitleLines(image, "", "The End", scoreBaseline - 220);
    TextStyle thanks = style::LabelText(38);
    thanks.fill = Rgb(92, 52, 24);
    thanks.outline = 0;
    thanks.shadow = 0;
    DrawText(image, "Thank you for playing, bard.", kPictureWidth * 0.5f, scoreBaseline - 75, thanks, Align::Center);
    // A turn of -1.35 radians takes the neck clockwise from upright until it lies to the right,
    // rising slightly.
    DrawLute(image, 512, scoreBaseline + 122, 190, -1.35f);
    FloatingNotes(image, 97, 6, 250, scoreBaseline + 55, 780, scoreBaseline + 185, 20);
    StorybookFinish(image, 403);
    return image;
}

} // namespace story
