// The shipped act and finale cutscenes: every command is one the cutscene player knows, with
// well-formed arguments; every picture they load is a Targa file the game can read; the
// narration is a real recording that the script does not cut off; the camera never shows
// the edge of the picture; and the subtitles are the story's words, timed to the speech.
#include "content/ShippedData.h"
#include "media/ImageReaders.h"
#include "ui/NarrationSubtitles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// One row of the table that drives the suite. The script, sound and subtitle paths are relative to
// the data folder, the story to the story source folder.
struct Cutscene {
    const char* script;
    const char* narrationCommand;
    const char* narrationSound;
    const char* endCommand;
    const char* subtitles; // the table beside the narration
    const char* story;     // the source in data-src/story that the narration is spoken from
};

const Cutscene kCutscenes[] = {
    {"Scripts/Act1.txt", "PlayAct1", "Assets/Sounds/SoundFX/BardwynAct1.wav", "End", "Assets/Sounds/SoundFX/BardwynAct1.subtitles", "Act1.story"},
    {"Scripts/Act2.txt", "PlayAct2", "Assets/Sounds/SoundFX/BardwynAct2.wav", "End", "Assets/Sounds/SoundFX/BardwynAct2.subtitles", "Act2.story"},
    {"Scripts/Act3.txt", "PlayAct3", "Assets/Sounds/SoundFX/BardwynAct3.wav", "End", "Assets/Sounds/SoundFX/BardwynAct3.subtitles", "Act3.story"},
    {"Scripts/Finale.txt", "PlayFinale", "Assets/Sounds/SoundFX/BardwynFinale.wav", "EndFinal", "Assets/Sounds/SoundFX/BardwynFinale.subtitles", "Finale.story"},
};

// GoogleTest finds this by overload and prints the script's path for a parameter; otherwise it
// would dump the struct's raw bytes, which are pointers.
void PrintTo(const Cutscene& cutscene, std::ostream* out) { *out << cutscene.script; }

constexpr size_t kLongestToken = 99;

// A number as atof reads it, and nothing else in the token.
bool IsNumber(const std::string& token, double& value)
{
    // strtod leaves end at the first character it did not use, so "1.5" reaches the token's end
    // and passes while "1.5s" stops at the "s". The finite check is needed because strtod also
    // accepts "inf" and "nan".
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(value);
}

// Where the eye is: moved towards the picture (zoom) and across it (x right, y up). The
// sideways move goes along up x direction, which points to -x.
struct Eye {
    // Running sums, not absolute positions: two commands "HorzSet 0.2" leave x at -0.4.
    double zoom = 0, x = 0, y = 0;
};

// The picture (8 by 6 at 7.4 units from the resting eye) fills a 45-degree, 4:3 view.
bool FillsScreen(const Eye& eye)
{
    // Half of the picture's height that the view takes in. At zoom 1 it is 6.4 * 0.414 = 2.65, and
    // the half width 3.53, so the eye may move about 0.35 up or down and 0.47 sideways. At zoom 0
    // it is 3.07, more than the picture's 3, so a script has to zoom in by about 0.16 before the
    // picture fills the screen.
    const double halfHeight = (7.4 - eye.zoom) * std::tan(22.5 * M_PI / 180.0);
    // Without the zoom test an eye past the picture would give a negative half height and pass.
    // The small allowance absorbs rounding in the summed moves.
    return eye.zoom < 7.4 && std::abs(eye.x) + halfHeight * 4.0 / 3.0 <= 4.0 + 1e-4 && std::abs(eye.y) + halfHeight <= 3.0 + 1e-4;
}

// What a walk through a script yields. Faults are collected instead of asserted, so one run can
// report several of them.
struct Playthrough {
    std::vector<std::string> commands;
    std::vector<std::string> pictures;
    std::vector<std::string> faults;
    // Stays at -1 until a narration command sets it to 0; waits before that are not counted.
    double secondsAfterNarration = -1; // waits from the narration command to the end
};

// Follows a script without drawing or waiting. Each line is read as its own stream, so several
// commands may share a line, but an argument must stand on the same line as its command.
Playthrough Play(const std::vector<std::string>& lines)
{
    static const std::set<std::string> kMoves = {"HorzSet", "VertSet", "ZoomSet"};
    static const std::set<std::string> kBare = {"PlayAct1", "PlayAct2", "PlayAct3", "PlayFinale", "End", "EndFinal"};
    Playthrough play;
    Eye eye;
    bool pictureShown = false;
    bool edgeShown = false; // reported once: every later move would repeat it
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string command;
        while (words >> command) {
            play.commands.push_back(command);
            if (command.size() > kLongestToken)
                play.faults.push_back("token longer than 99 characters: " + command);
            std::string argument;
            double value = 0;
            if (command == "LoadTexture") {
                if (!(words >> argument))
                    play.faults.push_back("LoadTexture without a file");
                play.pictures.push_back(argument);
                pictureShown = true;
            } else if (command == "Wait" || kMoves.count(command)) {
                if (!(words >> argument) || !IsNumber(argument, value))
                    play.faults.push_back(command + " without a number: " + argument);
                else if (command == "Wait") {
                    if (value < 0)
                        play.faults.push_back("negative Wait " + argument);
                    if (play.secondsAfterNarration >= 0)
                        play.secondsAfterNarration += value;
                } else {
                    (command == "ZoomSet" ? eye.zoom : command == "VertSet" ? eye.y : eye.x) += command == "HorzSet" ? -value : value;
                    // Moves made before the first picture are not judged, so a script can place
                    // the eye first. Afterwards the view is tested after each single move, which
                    // makes order matter: zooming in has to come before a pan that needs the room.
                    if (pictureShown && !FillsScreen(eye) && !edgeShown) {
                        play.faults.push_back("the screen's edge shows past the picture after " + line);
                        edgeShown = true;
                    }
                }
            } else if (command == "PrintText") {
                std::string rest;
                if (!(words >> argument) || !IsNumber(argument, value))
                    play.faults.push_back("PrintText without a number");
                // Takes the rest of the line as the text to print, so that its words are not read
                // as commands.
                std::getline(words, rest);
            } else if (kBare.count(command)) {
                // A prefix test: rfind with position 0 can match only at the start of the command.
                if (command.rfind("Play", 0) == 0)
                    play.secondsAfterNarration = 0;
            } else
                play.faults.push_back("unknown command " + command);
        }
    }
    return play;
}

class CutsceneContentTest : public ::testing::TestWithParam<Cutscene> {
protected:
    void SetUp() override
    {
        if (!content::DataFolderBuilt())
            GTEST_SKIP() << "no generated data folder";
    }
};

TEST_P(CutsceneContentTest, CommandsAreWellFormedAndInOrder)
{
    const Cutscene& cutscene = GetParam();
    const auto lines = content::ReadLines(content::DataFolder() / cutscene.script);
    ASSERT_FALSE(lines.empty()) << cutscene.script;
    const Playthrough play = Play(lines);
    for (const std::string& fault : play.faults)
        ADD_FAILURE() << cutscene.script << ": " << fault;
    // back() below needs at least one command.
    ASSERT_FALSE(play.commands.empty());
    EXPECT_EQ(play.commands.back(), cutscene.endCommand);
    std::vector<std::string> narrations, ends;
    for (const std::string& command : play.commands) {
        if (command.rfind("Play", 0) == 0)
            narrations.push_back(command);
        if (command == "End" || command == "EndFinal")
            ends.push_back(command);
    }
    // Comparing the whole list catches a missing narration, a repeated one and another cutscene's.
    EXPECT_EQ(narrations, std::vector<std::string>{cutscene.narrationCommand}) << "one narration, the cutscene's own";
    // Together with the check of the last command, a single end means that nothing follows it.
    EXPECT_EQ(ends.size(), 1u) << "nothing after the end is ever read";
    const auto firstPicture = std::find(play.commands.begin(), play.commands.end(), "LoadTexture");
    const auto narration = std::find(play.commands.begin(), play.commands.end(), cutscene.narrationCommand);
    // A script without pictures fails here too, since find then returns the end of the list, which
    // is not before the narration.
    EXPECT_LT(firstPicture, narration) << "the narration starts over a picture";
}

TEST_P(CutsceneContentTest, PicturesAreReadableTargaFiles)
{
    const Cutscene& cutscene = GetParam();
    // Faults are left to the test of the commands; here the walk serves to list the pictures.
    const Playthrough play = Play(content::ReadLines(content::DataFolder() / cutscene.script));
    ASSERT_GE(play.pictures.size(), 2u);
    for (const std::string& picture : play.pictures) {
        int width = 0, height = 0;
        GLint internalFormat = 0;
        GLenum pixelFormat = 0;
        const std::string path = (content::DataFolder() / picture).string();
        const PixelBuffer pixels = LoadTGA(path, width, height, internalFormat, pixelFormat);
        ASSERT_TRUE(pixels) << cutscene.script << " loads " << picture << ", which the game cannot read";
        EXPECT_GE(width, 512) << picture;
        EXPECT_GE(height, 512) << picture;
    }
}

TEST_P(CutsceneContentTest, NarrationIsSpokenAndPlaysToItsEnd)
{
    const Cutscene& cutscene = GetParam();
    const content::WavSound narration = content::ReadWav(content::DataFolder() / cutscene.narrationSound);
    ASSERT_TRUE(narration.pcm16) << cutscene.narrationSound << " is no 16-bit PCM wave file";
    EXPECT_GE(narration.Seconds(), 8.0) << "a narration of a few sentences";
    double energy = 0;
    size_t loud = 0;
    // Two measures, because a short loud burst can lift the average: if 5% of the samples were at
    // 0.5 and the rest silent, the level would be 0.11 and pass, but the share of loud samples
    // would miss the required tenth.
    for (float s : narration.samples) {
        energy += s * s;
        loud += std::abs(s) > 0.05f;
    }
    const double rms = std::sqrt(energy / std::max<size_t>(1, narration.samples.size()));
    EXPECT_GT(rms, 0.03) << "the narration is silent";
    EXPECT_GT(loud, narration.samples.size() / 10) << "the narration is mostly silence";

    const Playthrough play = Play(content::ReadLines(content::DataFolder() / cutscene.script));
    // For a narration of 30 seconds the waits after it must add up to between 30 and 33. A script
    // that never starts one still has -1 and fails.
    EXPECT_GE(play.secondsAfterNarration, narration.Seconds())
        << "the script ends, and cuts the narration, before the narration is over";
    EXPECT_LE(play.secondsAfterNarration, narration.Seconds() + 3.0) << "the last picture lingers long after the words";
}

// The words of the story's say lines, in order.
std::vector<std::string> SaidLines(const std::filesystem::path& story)
{
    std::vector<std::string> said;
    for (const std::string& line : content::ReadLines(story))
        if (line.rfind("say ", 0) == 0)
            said.push_back(line.substr(line.find_first_not_of(' ', 4)));
    return said;
}

// Root mean square level of the sound between two times in seconds; from must not be later than
// to, as the sample counts are unsigned.
double Rms(const content::WavSound& sound, double from, double to)
{
    // Turns a time into a sample index kept within the recording: at 44100 samples a second, 0.25
    // s is 11025 and -0.05 s is 0.
    const auto sample = [&sound](double seconds) {
        return std::clamp<size_t>(static_cast<size_t>(std::max(0.0, seconds) * sound.sampleRate), 0, sound.samples.size());
    };
    double energy = 0;
    for (size_t i = sample(from); i < sample(to); ++i)
        energy += sound.samples[i] * sound.samples[i];
    // An empty span divides by 1 and gives 0 instead of an undefined result.
    return std::sqrt(energy / std::max<size_t>(1, sample(to) - sample(from)));
}

TEST_P(CutsceneContentTest, SubtitlesAreTheStorysLinesEachShownAsItsSpeechBegins)
{
    const Cutscene& cutscene = GetParam();
    const std::vector<std::string> said = SaidLines(std::filesystem::path(BARDWYN_STORY_DIR) / cutscene.story);
    ASSERT_GE(said.size(), 5u) << cutscene.story;
    const std::vector<SubtitleLine> table = subtitles::Load((content::DataFolder() / cutscene.subtitles).string());
    std::vector<std::string> shown;
    for (const SubtitleLine& line : table)
        shown.push_back(line.text);
    EXPECT_EQ(shown, said) << "every line of the story, in its order";

    const content::WavSound narration = content::ReadWav(content::DataFolder() / cutscene.narrationSound);
    // With a rate of 0 all times would fall on sample 0 and the levels below would mean nothing.
    ASSERT_GT(narration.sampleRate, 0);
    for (size_t i = 0; i < table.size(); ++i) {
        const SubtitleLine& line = table[i];
        if (i + 1 < table.size()) {
            EXPECT_LE(line.end, table[i + 1].start) << line.text << ": gone before the next line comes";
        }
        EXPECT_LE(line.end, narration.Seconds()) << line.text;
        // Silence, or the hall's echo, just before; a voice as the line comes up.
        const double before = Rms(narration, line.start - 0.2, line.start - 0.05);
        // For a line starting at 4.0 s, the quiet span is 3.80 to 3.95 and the spoken one 4.00 to
        // 4.30.
        const double spoken = Rms(narration, line.start, line.start + 0.3);
        // The fixed floor matters when the span before is empty or silent, as for a line at 0 s:
        // its level is then 0, and the ratio below would accept the faintest noise.
        EXPECT_GT(spoken, 0.02) << line.text << " at " << line.start << " s";
        EXPECT_GT(spoken, 8.0 * before) << line.text << " at " << line.start << " s: the words begin here";
    }
}

// The narration command names each case; it differs from row to row and holds only letters and
// digits, as test names require.
INSTANTIATE_TEST_SUITE_P(Shipped, CutsceneContentTest, ::testing::ValuesIn(kCutscenes),
                         [](const ::testing::TestParamInfo<Cutscene>& info) { return std::string(info.param.narrationCommand); });

} // namespace
