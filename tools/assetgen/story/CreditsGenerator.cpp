// The credits portraits: the seventeen pictures named by ui/CreditPortraits.h, the cast
// first and then the crew, and the wall they hang on. (The list itself is data-src/game/Scripts/KZ_Credits.txt; the
// music it names is one of the pieces of data-src/songs/music.txt.)
#include "Generator.h"
#include "common/Parallel.h"
#include "common/Text.h"
#include "ui/CreditPortraits.h"
#include "story/Emblems.h"
#include "story/Figures.h"
#include "story/Props.h"
#include "story/Scenery.h"
#include "visual/Style.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace story {
namespace {

// Drawn at the 4:3 shape of the portrait quad, stored as a square bitmap.
constexpr int kPortraitWidth = 512;
// The subjects and the caption ribbon are placed by fixed numbers chosen for this height, so
// changing it does not move them.
constexpr int kPortraitHeight = 384;
constexpr int kPortraitTexture = 512;

struct Portrait {
    std::string caption;
    Color top, bottom; // the backdrop behind the subject
    // Called after the backdrop and before the ribbon and frame, which may therefore cover parts
    // of the subject.
    std::function<void(Image&)> subject;
};

// The subject stands on y = 330, the centre of an emblem is at (256, 170).
const std::map<std::string, Portrait>& Portraits()
{
    constexpr float kFeet = 330, kMiddle = 256, kEmblemY = 170, kEmblem = 210;
    // Turns a plain drawing function into a subject. The pointer is captured by value because the
    // returned lambda outlives this call; the constants need no capture, as they are compile-time
    // values passed as plain floats.
    auto emblem = [](void (*draw)(Image&, float, float, float)) {
        return [draw](Image& image) { draw(image, kMiddle, kEmblemY, kEmblem); };
    };
    // Built on the first call and never changed afterwards, so references to its entries stay
    // valid for the jobs. The keys have to equal what PortraitName cuts from the paths.
    static const std::map<std::string, Portrait> portraits = {
        {"Cast_Wedge", {"Wedge, the warrior", Rgb(250, 210, 150), Rgb(200, 110, 70), [](Image& i) { DrawWedge(i, {236, kFeet, 260}); }}},
        {"Cast_Mervin", {"Mervin, the wizard", Rgb(120, 110, 220), Rgb(40, 30, 90), [](Image& i) { DrawMervin(i, {240, kFeet, 240}); }}},
        {"Cast_Drunkard", {"The Drunkard", Rgb(236, 170, 90), Rgb(120, 60, 30), [](Image& i) { DrawDrunkard(i, {256, kFeet, 280}); }}},
        {"Cast_Phantom", {"The Phantom", Rgb(40, 70, 100), Rgb(8, 16, 36), [](Image& i) { DrawPhantom(i, {256, 350, 300}); }}},
        {"Cast_Dragon", {"The Dragon", Rgb(240, 120, 60), Rgb(80, 20, 20), [](Image& i) { DrawDragon(i, {286, kFeet, 180}, DragonMood::Watching); }}},
        {"Cast_Bard", {"And you, the bard", Rgb(250, 230, 170), Rgb(190, 130, 60), [](Image& i) {
             DrawLute(i, 256, 200, 250, 0.5f);
             for (int n = 0; n < 4; ++n)
                 DrawMusicNote(i, 340 + 30 * n, 90 + 24 * (n % 2), 22, Rgb(255, 214, 90), 0.2f * n, 0.3f);
         }}},
        {"Engineering_Cog", {"Engineering", Rgb(170, 190, 210), Rgb(60, 80, 100), emblem(DrawCog)}},
        {"Engineering_Anvil", {"Engineering", Rgb(210, 180, 150), Rgb(90, 60, 40), emblem(DrawAnvilAndHammer)}},
        {"Art_Palette", {"Art", Rgb(250, 240, 220), Rgb(200, 170, 130), emblem(DrawPalette)}},
        {"Art_Pencil", {"Art", Rgb(200, 230, 250), Rgb(110, 150, 190), emblem(DrawPencil)}},
        {"Music_Wave", {"Music", Rgb(40, 60, 110), Rgb(10, 16, 40), emblem(DrawSoundWave)}},
        {"Music_Drum", {"Music", Rgb(250, 220, 160), Rgb(180, 110, 60), emblem(DrawDrum)}},
        {"Story_Quill", {"Story", Rgb(240, 226, 196), Rgb(170, 130, 90), emblem(DrawQuillAndInk)}},
        {"Story_Book", {"Story", Rgb(170, 120, 90), Rgb(70, 40, 30), emblem(DrawOpenBook)}},
        {"Story_Voice", {"Narration", Rgb(190, 220, 250), Rgb(80, 120, 180), emblem(DrawSpeechScroll)}},
        {"Testing_Glass", {"Balance and testing", Rgb(200, 240, 200), Rgb(80, 140, 90), emblem(DrawMagnifyingGlass)}},
        {"Thanks_Heart", {"Thank you for playing", Rgb(250, 200, 210), Rgb(170, 70, 100), emblem(DrawHeart)}},
    };
    return portraits;
}

// "Assets/Images/Credits/Cast_Wedge.bmp" -> "Cast_Wedge"
std::string PortraitName(const std::string& path)
{
    // Without a slash, rfind returns npos and slash + 1 wraps to 0, so the name starts at the
    // beginning. Without a dot, the count becomes huge and substr stops at the end of the string.
    const size_t slash = path.rfind('/'), dot = path.rfind('.');
    return path.substr(slash + 1, dot - slash - 1);
}

Image PaintPortrait(const Portrait& portrait)
{
    Image image(kPortraitWidth, kPortraitHeight);
    Sky(image, {{0.0f, portrait.top}, {1.0f, portrait.bottom}});
    Light(image, kPortraitWidth * 0.5f, kPortraitHeight * 0.42f, 260, Rgb(255, 250, 230), 0.25f);
    portrait.subject(image);
    // a ribbon with the caption across the bottom, then the gold frame
    const Shape ribbon = RoundRect(60, 318, kPortraitWidth - 60, 366, 10);
    DropShadow(image, ribbon, 3, 4, 0.5f);
    style::ParchmentPanel(image, ribbon, 5);
    // Outline and shadow are cleared before the fit, because FitTextSize receives the whole style.
    TextStyle caption = style::LabelText(30);
    caption.fill = Rgb(80, 40, 16);
    caption.outline = 0;
    caption.shadow = 0;
    // Allows 362 pixels on a ribbon 392 wide, which leaves 15 on each side. Long captions shrink;
    // short ones keep the label size.
    caption.size = FitTextSize(portrait.caption, caption, kPortraitWidth - 150);
    DrawText(image, portrait.caption, kPortraitWidth * 0.5f, 352, caption, Align::Center);
    // Cutting a rectangle inset by 14 pixels out of the full picture leaves the border as one
    // shape, which the gold needs as well as the fill.
    const Shape frame = Subtract(RoundRect(0, 0, kPortraitWidth, kPortraitHeight, 0), RoundRect(14, 14, kPortraitWidth - 14, kPortraitHeight - 14, 10));
    Fill(image, frame, style::Gold(frame, 8));
    return image;
}

// Dark wooden panelling, and on it the portraits' place: a dark hollow in a gold moulding
// that stands a little off the wall.
Image PaintWall()
{
    constexpr float kPlank = 56.0f;
    // The bitmap covers an 800 by 600 layout from kCreditWallLeft to the right edge, so layout x
    // positions are shifted by that amount below while y positions stay as they are.
    Image image(800 - kCreditWallLeft, 600);
    FillAll(image, [](float x, float y, float) {
        // At x = 100 this is plank 1, 44 pixels in. The seed and the shift in y both depend on the
        // plank, so the grain does not run on from one board to the next.
        const int plank = static_cast<int>(x / kPlank);
        const float inPlank = std::fmod(x, kPlank);
        // Brightness is 0.5 at a plank's edges and reaches 0.8 five pixels in, which draws the
        // dark grooves between boards.
        return Scaled(style::Wood(x, y + plank * 157.0f, 7300 + plank, true, Rgb(92, 56, 30)),
                      0.5f + 0.3f * SmoothStep(0.0f, 5.0f, inPlank) * SmoothStep(0.0f, 5.0f, kPlank - inPlank));
    });
    const float left = kCreditPortraitLeft - kCreditWallLeft, right = kCreditPortraitRight - kCreditWallLeft;
    const float top = kCreditPortraitTop, bottom = kCreditPortraitBottom;
    // The outer edge is 16 pixels outside the portrait and the hollow 3, so the moulding is 13
    // wide and a thin dark gap remains around the picture.
    const Shape outer = RoundRect(left - 16, top - 16, right + 16, bottom + 16, 4);
    const Shape hollow = RoundRect(left - 3, top - 3, right + 3, bottom + 3, 2);
    // The shadow has to come before the hollow and the moulding, which cover its inner part.
    DropShadow(image, outer, 5, 7, 0.6f);
    Fill(image, hollow, Rgb(34, 20, 12));
    const Shape moulding = Subtract(outer, hollow);
    Fill(image, moulding, style::Gold(moulding, 6));
    return image;
}

void GenerateCredits(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&context] { style::SaveBitmap(context, kCreditWallPath, PaintWall(), 800 - kCreditWallLeft, 600); });
    for (const char* path : kCreditPortraitPaths) {
        // The lookup happens while the list is built, so a path with no portrait throws before any
        // job has run or any bitmap is saved.
        const auto found = Portraits().find(PortraitName(path));
        if (found == Portraits().end())
            throw std::runtime_error(std::string("no portrait is painted for ") + path);
        // The reference is bound to the map entry, not to the iterator, which ends with this pass
        // of the loop. Each job paints an image of its own and only reads the shared map.
        jobs.push_back([&context, path, &portrait = found->second] {
            style::SaveBitmap(context, path, PaintPortrait(portrait), kPortraitTexture, kPortraitTexture);
        });
    }
    RunJobs(jobs);
}

// Constructing this object enters GenerateCredits in the registry that main walks; nothing here
// calls it directly.
const AssetGenerator registration("credits", GenerateCredits);

} // namespace
} // namespace story
