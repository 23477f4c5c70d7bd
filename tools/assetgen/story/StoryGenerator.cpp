// The story of the quest: for every story of data-src/story, its narration spoken into the
// sound the cutscene plays, the cutscene script and the subtitles timed to that narration,
// and the pictures.
#include "Generator.h"
#include "common/BinaryWriter.h"
#include "common/Parallel.h"
#include "story/CutsceneScript.h"
#include "story/Illustrations.h"
#include "story/Narration.h"
#include "story/StorySource.h"
#include "story/SubtitleTable.h"
#include "visual/Style.h"

#include <unistd.h>

#include <functional>
#include <set>
#include <stdexcept>

namespace story {
namespace {

constexpr int kTextureSize = 1024; // the 4:3 painting is stored square; the cutscene quad restores its shape

void WriteCutscene(const AssetContext& context, const StorySource& story)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("bardwyn-narration-" + std::to_string(getpid()) + "-" + story.playCommand);
    std::vector<std::vector<std::string>> lines;
    for (const Scene& scene : story.scenes)
        lines.push_back(scene.lines);
    const NarrationTiming timing = SpeakNarration(lines, context.dataDir / story.soundPath, scratch);
    WriteTextFile(context.dataDir / story.scriptPath, BuildCutsceneScript(story, timing));
    WriteTextFile(context.dataDir / SubtitlePath(story.soundPath), BuildSubtitleTable(timing));
}

void GenerateStory(const AssetContext& context)
{
    RequireSpeechSynthesiser();
    const std::vector<StorySource> stories = ReadStorySources(context.sourceDir / "story");
    std::set<std::string> pictures;
    std::vector<std::function<void()>> jobs;
    for (const StorySource& story : stories) {
        for (const Scene& scene : story.scenes) {
            if (!HasIllustration(scene.picture))
                throw std::runtime_error(story.scriptPath + " shows " + scene.picture + ", which nobody paints");
            pictures.insert(scene.picture);
        }
        jobs.push_back([&context, &story] { WriteCutscene(context, story); });
    }
    for (const std::string& id : pictures)
        jobs.push_back([&context, id] {
            style::SaveTarga(context, PicturePath(id), PaintIllustration(id), kTextureSize, kTextureSize, 24);
        });
    RunJobs(jobs);
}

const AssetGenerator registration("story", GenerateStory);

} // namespace
} // namespace story
