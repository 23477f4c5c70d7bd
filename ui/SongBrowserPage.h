#pragma once
// "Your songs": the song library's browser, reached from the free-play list. It scans the
// library folders in the background (showing the progress and the songs found so far), lists
// the songs sorted with section headers, narrows them by typed search, previews the selected
// song's music, and hands the chosen song and difficulty to the game. Main thread, GL current.
//
// Guitar and keyboard: strum moves (held, it scrolls faster the longer it is held), green (A)
// or Enter chooses, red (S) or Escape goes back, yellow (D) changes the sort, blue (F) and
// orange (G) or Left/Right jump to the previous and next section, P practises the song (after
// its difficulty, the game's practice page takes over), R shows the song's kept runs to watch.
// Keyboard: Tab starts typing
// a search (letters, digits, space, Backspace); Enter or Tab ends it, Escape clears it.
// Backspace (not typing) shows the folders the last scan skipped, with the reasons.
#include "library/SongBrowserList.h"
#include "library/SongLibrary.h"
#include "library/SongScores.h"
#include "ui/SongPreview.h"

#include <GL/gl.h>

#include <string>
#include <unordered_map>

class CGuitar;
class CQRT_DirectInput;

class CSongBrowserPage {
public:
    struct Choice {
        std::string folder;
        std::string difficulty; // "easy" .. "expert"
    };
    enum class Outcome { Stay, Back, Play, Practice, Replays };

    static CSongBrowserPage& Instance();

    // Shows the page: its pictures and font, the last list, the best scores, and a new scan of
    // the library folders of the settings.
    void Open();
    // Stops the preview and frees the pictures; the library and the list stay for next time.
    void Close();
    // One frame of input at the platform clock's now (seconds). Play and Practice: Chosen()
    // holds the song. Replays (R): Chosen() holds the song's folder, whose kept runs are asked
    // for; the page stays open under them.
    Outcome Update(CGuitar& guitar, CQRT_DirectInput& input, double frameSeconds);
    const Choice& Chosen() const { return chosen; }
    void Render() const;

    library::CSongLibrary& Library() { return songLibrary; }
    bool PreviewPlaying() const { return preview.Playing(); }
    // The best score and its accuracy as a row shows them ("12,345 97%"); empty when never played.
    std::string BestOf(const library::LibrarySong& song) const;
    bool Typing() const { return typing; }
    bool ChoosingDifficulty() const { return choosingDifficulty; }
    bool ChoosingForPractice() const { return choosingDifficulty && forPractice; }
    bool ShowingSkipped() const { return showingSkipped; }
    const std::vector<library::SkippedFolder>& Skipped() const { return skipped; }
    const library::CSongBrowserList& List() const { return list; }

private:
    CSongBrowserPage() = default;

    void FollowLibrary();
    void HandleTyping(CQRT_DirectInput& input);
    void HandleList(CGuitar& guitar, CQRT_DirectInput& input, double frameSeconds, Outcome& outcome);
    void ChooseDifficulty(bool practice);
    void HandleDifficulty(CGuitar& guitar, CQRT_DirectInput& input, Outcome& outcome);
    void HandleSkipped(CGuitar& guitar, CQRT_DirectInput& input);
    void ScrollWhileHeld(CGuitar& guitar, double frameSeconds);
    bool FretPressed(int lane, bool held);

    void RenderRows() const;
    void RenderDetails() const;
    void RenderDifficultyChoice() const;
    void RenderSkipped() const;
    std::string StatusLine() const;

    library::CSongLibrary songLibrary;
    library::CSongBrowserList list{library::CSongBrowserList::Building::InBackground};
    CSongPreview preview;
    std::unordered_map<uint64_t, library::BestScore> bestScores; // by chart hash
    uint64_t shownGeneration = 0;
    bool scanWasRunning = false;
    std::vector<library::SkippedFolder> skipped; // by the last scan that ended
    bool showingSkipped = false;
    int skippedTop = 0; // the first one shown
    bool typing = false;
    bool choosingDifficulty = false;
    bool forPractice = false; // the difficulty chosen is for practice, not a song to play
    int difficultyRow = 1;
    double heldSeconds = 0.0;   // how long the strum bar has been held
    double scrollCredit = 0.0;  // rows owed to the held strum bar
    int heldDirection = 0;
    bool fretWasHeld[5] = {};
    Choice chosen;
    GLuint woodPicture = 0;
    GLuint parchmentPicture = 0;
};
