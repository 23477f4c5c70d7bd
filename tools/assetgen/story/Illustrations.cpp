/*
 * Turns a picture id into a painted image through one table of function pointers. Both public
 * functions consult that table, so an id can be painted exactly when HasIllustration reports it; a
 * new picture needs its painter declared and an entry here.
 */
#include "story/Illustrations.h"

#include "story/IllustrationPainters.h"

#include <map>
#include <stdexcept>

namespace story {
namespace {

using Painter = Image (*)();

const std::map<std::string, Painter>& Painters()
{
    // Built on the first call and shared afterwards, so it is ready even for a caller that runs
    // during static initialisation.
    static const std::map<std::string, Painter> painters = {
        {"Act1_Title", PaintAct1Title},     {"Act1_Silence", PaintAct1Silence}, {"Act1_Heroes", PaintAct1Heroes},
        {"Act1_Drunkard", PaintAct1Drunkard}, {"Act2_Title", PaintAct2Title},   {"Act2_Road", PaintAct2Road},
        {"Act2_Phantom", PaintAct2Phantom}, {"Act3_Title", PaintAct3Title},     {"Act3_Peak", PaintAct3Peak},
        {"Act3_Dragon", PaintAct3Dragon},   {"Finale_Burst", PaintFinaleBurst}, {"Finale_Dawn", PaintFinaleDawn},
        {"Finale_End", PaintFinaleEnd},
    };
    return painters;
}

} // namespace

bool HasIllustration(const std::string& pictureId) { return Painters().count(pictureId) != 0; }

Image PaintIllustration(const std::string& pictureId)
{
    const auto found = Painters().find(pictureId);
    if (found == Painters().end())
        throw std::runtime_error("no illustration is painted for picture id " + pictureId);
    return found->second();
}

} // namespace story
