// Act two: the Elderwood by moonlight, the road between its whispering trees, and the
// Phantom among the branches.
#include "common/Random.h"
#include "story/Figures.h"
#include "story/IllustrationPainters.h"
#include "story/Scenery.h"

namespace story {
namespace {

// Paints the Elderwood pictures from back to front: sky, stars, rows of pines, large trees, then
// figures and mist. The title and the road share this sky, while the Phantom's picture sets its
// own darker one. PineRows supplies the distant forest in all three, at a different height and
// seed each time. StorybookFinish closes each picture.
void NightSky(Image& image)
{
    Sky(image, {{0.0f, Rgb(8, 14, 38)}, {0.45f, Rgb(26, 42, 78)}, {0.72f, Rgb(52, 78, 104)}});
    Stars(image, 22, 150, 420);
}

// Rows of pines, each row darker and taller than the one behind it.
void PineRows(Image& image, float farLine, std::uint32_t seed)
{
    struct Row {
        float line, minHeight, maxHeight, spacing;
        Color color;
    };
    // Order matters: the far row is first and the near one, 80 pixels lower, is painted over it.
    const Row rows[] = {{farLine, 90, 150, 34, Rgb(40, 62, 84)}, {farLine + 80, 180, 270, 70, Rgb(24, 40, 56)}};
    Random random(seed);
    for (const Row& row : rows) {
        Ridge(image, row.line, 8, 160, seed + 1, row.color);
        // Steps vary between 0.7 and 1.3 of the spacing, so 23.8 to 44.2 pixels in the far row.
        // Both rows draw from one random stream, so a change to the first also shifts the second.
        for (float x = -20; x < kPictureWidth + 40; x += row.spacing * random.Range(0.7f, 1.3f))
            PineTree(image, x, row.line + 6, random.Range(row.minHeight, row.maxHeight), row.color);
        // The mist veils the feet of this row before the next one is painted in front of it.
        Mist(image, row.line - 10, 50, Rgb(140, 170, 190, 0.45f), seed + 2);
    }
}

} // namespace

Image PaintAct2Title()
{
    Image image(kPictureWidth, kPictureHeight);
    NightSky(image);
    Moon(image, 880, 120, 50);
    PineRows(image, 540, 30);
    Ridge(image, 700, 16, 200, 33, Rgb(12, 20, 28));
    for (float x : {40.0f, 990.0f})
        PineTree(image, x, 800, 520, Rgb(10, 16, 24));
    Fireflies(image, 34, 30, 520, 730, Rgb(200, 255, 140));
    TitleLines(image, "Act Two", "The Elderwood", 250);
    StorybookFinish(image, 201);
    return image;
}

Image PaintAct2Road()
{
    Image image(kPictureWidth, kPictureHeight);
    NightSky(image);
    Moon(image, 512, 230, 86);
    PineRows(image, 470, 40);
    // The road narrows from 630 pixels at the bottom to 36 at y = 478, where its shade starts; 292
    // is the height over which it lightens.
    Fill(image, Polygon({{200, 770}, {494, 478}, {530, 478}, {830, 770}}), [](float, float y, float) {
        return Mix(Rgb(70, 76, 96), Rgb(110, 110, 124), (y - 478) / 292);
    });
    Mist(image, 500, 40, Rgb(160, 190, 210, 0.5f), 41);
    // The two small trees stand far down the road, and the large ones come after them because they
    // are nearer.
    OldTree(image, 350, 560, 260, Rgb(44, 38, 48), Rgb(26, 44, 54), 3, false);
    OldTree(image, 700, 565, 280, Rgb(44, 38, 48), Rgb(26, 44, 54), 4, true);
    OldTree(image, 130, 790, 600, Rgb(50, 40, 50), Rgb(20, 34, 44), 5, true);
    OldTree(image, 905, 800, 640, Rgb(50, 40, 50), Rgb(20, 34, 44), 6, true);
    DrawWedge(image, {478, 640, 118, false});
    DrawMervin(image, {548, 644, 112, true});
    Mist(image, 700, 50, Rgb(150, 180, 200, 0.4f), 42);
    Fireflies(image, 43, 24, 380, 720, Rgb(200, 255, 140));
    StorybookFinish(image, 202);
    return image;
}

Image PaintAct2Phantom()
{
    Image image(kPictureWidth, kPictureHeight);
    Sky(image, {{0.0f, Rgb(6, 12, 30)}, {0.6f, Rgb(18, 34, 52)}, {1.0f, Rgb(24, 44, 58)}});
    Stars(image, 52, 60, 260);
    PineRows(image, 480, 50);
    OldTree(image, 90, 780, 640, Rgb(40, 32, 42), Rgb(16, 28, 38), 7, true);
    OldTree(image, 960, 790, 600, Rgb(40, 32, 42), Rgb(16, 28, 38), 8, false);
    // The light goes down before the Phantom, so the figure stands against it.
    Light(image, 600, 380, 380, Rgb(90, 200, 190), 0.35f);
    DrawPhantom(image, {600, 600, 440, false});
    DrawWedge(image, {200, 740, 190, false});
    DrawMervin(image, {300, 742, 180, false});
    Mist(image, 720, 60, Rgb(140, 190, 200, 0.55f), 53);
    StorybookFinish(image, 203);
    return image;
}

} // namespace story
