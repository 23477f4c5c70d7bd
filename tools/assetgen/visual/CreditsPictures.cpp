// The credits pictures: the strike bar (resting and pressed) that the scrolling lines pass.
// The portraits come with the story and credits generator.
#include "Generator.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/Style.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// 328 x 128 pixels on screen at twice the size; the lines pass its middle (y 100 on screen).
Image CreditsBar(bool pressed)
{
    Image image(656, 256, Rgb(40, 20, 6, 0));
    const Shape bar = RoundRect(40, 110, 640, 146, 18);
    if (pressed)
        Glow(image, bar, 26, {0.4f, 1.0f, 0.5f, 0.9f});
    DropShadow(image, bar, 4, 8, 0.6f);
    Fill(image, bar, style::Gold(bar, 10));
    Fill(image, RoundRect(60, 120, 620, 136, 8), pressed ? Rgb(150, 255, 170) : Rgb(60, 30, 12));
    const Shape gem = Circle(54, 128, 46);
    Fill(image, gem, style::Gold(gem, 12));
    Fill(image, Circle(54, 128, 34), style::FacetedGem(pressed ? Rgb(90, 255, 120) : style::LaneColor(0), 54, 128, 34, 8));
    return image;
}

void WriteCreditsPictures(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs = {
        [&] { style::SaveTarga(context, "Assets/Images/Credits/BarResting.tga", CreditsBar(false), 256, 128); },
        [&] { style::SaveTarga(context, "Assets/Images/Credits/BarPressed.tga", CreditsBar(true), 256, 128); },
    };
    RunJobs(jobs);
}

const AssetGenerator kCreditsPictures("visual.pictures.credits", &WriteCreditsPictures);
} // namespace
