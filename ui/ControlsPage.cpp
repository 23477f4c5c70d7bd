/*
 * Lets the player teach a controller or the keyboard its bindings, as a small state machine
 * advanced once per frame by Update and drawn from the same state by Render. Choosing a device
 * copies its current profile into the page; learning, clearing and testing work on that copy, and
 * Save alone hands it to the settings and the guitar. A full run of learning leads through the
 * test to the review, while a single action returns straight to the review. Because one press
 * could act on two stages in a row, changes of stage swallow presses or set the latches to what is
 * held.
 */
#include "ui/ControlsPage.h"

#include "app/ControllerSettings.h"
#include "app/Settings.h"
#include "input/Guitar.h"
#include "input/KeyTranslation.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "platform/InputDevices.h"
#include "ui/PageDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

using namespace page_drawing;

namespace {

constexpr float kLeft = 130.0f;
constexpr float kTop = 185.0f;
constexpr float kRowHeight = 21.0f;
constexpr int kPageFontHeight = 18;
constexpr int kOptionsFontHeight = 26; // the options page's own
// UpdateLearning gives these keys meanings of their own (stop, skip, clear), so they are passed to
// TakeKey as reserved.
constexpr uint8_t kReservedWhileLearning[] = {DIK_ESCAPE, DIK_TAB, DIK_BACK};
constexpr const char* kAxisNames[kProfileAxisCount] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider 1", "Slider 2"};
// Clockwise from up in steps of 45 degrees, the order DescribeBinding's division relies on.
constexpr const char* kHatNames[8] = {"Up", "Up-Right", "Right", "Down-Right", "Down", "Down-Left", "Left", "Up-Left"};
// UpdateRowChoice goes by position: 0 learns again, 1 clears, and the last changes nothing.
constexpr const char* kChoiceRows[3] = {"Learn again", "Clear", "Keep"};
// Must stay in the order of kLearnAll, kTest, kSave and kCancel, as RenderReview takes the label
// at command - kLearnAll.
constexpr const char* kCommandLabels[] = {"Learn All", "Test", "Save", "Cancel"};

CQRT_DirectInput& Input() { return CQRT_DirectInput::Instance(); }
void Click() { CSoundManager::Instance().PlaySound(sound::kMenuBegin); }

const char* Prompt(Action action)
{
    switch (action) {
    case Action::StrumUp: return "Strum up";
    case Action::StrumDown: return "Strum down";
    case Action::Start: return "Press Start";
    case Action::Back: return "Press Select / Back";
    case Action::CastHealing: return "Healing spell: tilt, or press a control";
    case Action::CastDamage: return "Damage spell: press a control";
    case Action::CastAttack: return "Attack spell: press a control";
    case Action::CastDefense: return "Defence spell: press a control";
    case Action::Whammy: return "Push the whammy bar";
    case Action::Tilt: return "Tilt the guitar up";
    default: break;
    }
    // Static so that the pointer outlives the call. The next action that ends up here overwrites
    // the text, so a caller must use it at once and not store it.
    static char text[32];
    std::snprintf(text, sizeof text, "Press %s", ActionLabel(action));
    return text;
}

// The device names the page shows, cut to fit its width.
std::string Shortened(const std::string& name)
{
    constexpr std::size_t kLongest = 40;
    // A name of 41 characters keeps its first 37 and gets three dots, 40 in all.
    return name.size() <= kLongest ? name : name.substr(0, kLongest - 3) + "...";
}

} // namespace

std::string DescribeBinding(const ControlBinding& binding)
{
    char text[64];
    switch (binding.kind) {
    case ControlBinding::Kind::Button: std::snprintf(text, sizeof text, "Button %d", binding.index); break;
    case ControlBinding::Kind::Hat:
        // The hat's angle comes in hundredths of a degree: 13500 / 4500 = 3, Down-Right. The
        // remainder brings 36000 back to Up and keeps the index inside the table.
        std::snprintf(text, sizeof text, "Hat %d %s", binding.index, kHatNames[(binding.pov / 4500) % 8]);
        break;
    case ControlBinding::Kind::Axis:
        // The clamp keeps an index outside the table from reading past it; such a binding shows
        // the nearest end's name.
        std::snprintf(text, sizeof text, "Axis %s%s", kAxisNames[std::clamp(binding.index, 0, kProfileAxisCount - 1)],
                      binding.below ? "-" : "+");
        break;
    case ControlBinding::Kind::Key: {
        const std::string name = platform::KeyName(KeyFromDik(uint8_t(binding.index)));
        // A key without a name shows its number. The temporary string behind c_str() lives until
        // the whole call has ended, so the pointer is still good while the text is written.
        std::snprintf(text, sizeof text, "Key %s", name.empty() ? std::to_string(binding.index).c_str() : name.c_str());
        break;
    }
    case ControlBinding::Kind::None: return "-";
    }
    return text;
}

void CControlsPage::Begin(double now)
{
    ToDevices("");
    deviceRow = 0;
    // Filled here as well as in UpdateDevices, so that a Render before the first Update already
    // has its rows.
    devices = ConnectedDevices();
    // The font is one shared instance, so the smaller size set here stays in force until Close
    // puts the options page's size back.
    CFont::Instance().Create("Harrington", kPageFontHeight, 0);
    (void)now;
}

namespace {
// The menu controls held now were pressed for what the page did last; the next page to ask
// must not take them for a press of its own.
void SwallowPresses()
{
    // The answers are dropped on purpose: asking is what uses up the press.
    CGuitar& guitar = CGuitar::Instance();
    guitar.Confirm();
    guitar.Back();
    guitar.Start();
    guitar.StrumUp();
    guitar.StrumDown();
}
} // namespace

void CControlsPage::ToDevices(std::string said)
{
    stage = Stage::Devices;
    notice = std::move(said);
    // UpdateDevices builds the pickers anew from the state at that moment. The profile is left as
    // it is, since Choose overwrites it before it is used again.
    pickers.clear(); // what is held now is not a pick
    SwallowPresses();
}

void CControlsPage::Close()
{
    stage = Stage::Closed;
    SwallowPresses();
    CFont::Instance().Create("Harrington", kOptionsFontHeight, 0);
}

std::vector<CControlsPage::DeviceChoice> CControlsPage::ConnectedDevices() const
{
    std::vector<DeviceChoice> found;
    // Detached joysticks are skipped, so a row is not a joystick number and each choice carries
    // its own. With joystick 0 unplugged and 1 attached, row 0 is joystick 1 and row 1 the
    // keyboard, which comes last with -1 and keeps the list from being empty.
    for (int joystick = 0; joystick < Input().JoystickCount(); ++joystick)
        if (Input().JoystickAttached(joystick))
            found.push_back({joystick, Input().JoystickName(joystick), Input().JoystickGuid(joystick)});
    found.push_back({-1, "Keyboard", kKeyboardProfileId});
    return found;
}

const JoystickState& CControlsPage::DeviceState() const
{
    // Stands in when there is no joystick state to read, so that callers need no null check. It is
    // static because a reference to it is returned.
    static const JoystickState kRest;
    const JoystickState* state = Input().JoyState(device.joystick);
    return state ? *state : kRest;
}

bool CControlsPage::ProfileHeld(Action which) const
{
    // Asks the profile being edited, not the one the guitar plays with, so a binding works on this
    // page as soon as it is learnt.
    return BindingHeld(profile[which], DeviceState(), Input().KeyState());
}

bool CControlsPage::DeviceGone() const { return device.joystick >= 0 && !Input().JoystickAttached(device.joystick); }

CControlsPage::Navigation CControlsPage::ReadNavigation()
{
    // The latch turns a held control into one press; it must be released before it counts again.
    const auto pressed = [this](Action which) {
        return LatchOnce(navigationLatches[static_cast<int>(which)], ProfileHeld(which));
    };
    Navigation go;
    go.up = pressed(Action::StrumUp);
    go.down = pressed(Action::StrumDown);
    go.confirm = pressed(Action::Green);
    go.back = pressed(Action::Back);
    // The key is asked first because || stops at the first true: the other way round, a strum
    // would leave the key's press waiting for a later frame. The fixed keys also keep the page
    // usable when the profile's own controls are cleared.
    go.up = Input().TakeKeyPress(DIK_UP) || go.up;
    go.down = Input().TakeKeyPress(DIK_DOWN) || go.down;
    go.confirm = Input().TakeKeyPress(DIK_RETURN) || go.confirm;
    go.back = Input().TakeKeyPress(DIK_ESCAPE) || go.back;
    return go;
}

void CControlsPage::Update(double now)
{
    // One stage runs per call. A stage set during it gets its first update with the next frame.
    switch (stage) {
    case Stage::Closed: return;
    case Stage::Devices: UpdateDevices(now); return;
    case Stage::Learning: UpdateLearning(now); return;
    case Stage::Test: UpdateTest(now); return;
    case Stage::Review: UpdateReview(now); return;
    case Stage::RowChoice: UpdateRowChoice(now); return;
    }
}

void CControlsPage::UpdateDevices(double now)
{
    devices = ConnectedDevices();
    const int rows = int(devices.size()) + 1; // and "Back"
    // The list can shrink when a controller is unplugged, which would leave the selection past its
    // end.
    deviceRow = std::min(deviceRow, rows - 1);

    // A button pressed on a joystick picks it, but for the button that means Back to the
    // profile it plays with, which leaves as it does everywhere.
    while (pickers.size() < std::size_t(Input().JoystickCount())) {
        // The pickers are indexed by joystick number, detached ones included, whereas the rows
        // skip those. Each starts from the state it finds, so a button already down is no pick.
        pickers.emplace_back();
        pickers.back().Begin(*Input().JoyState(int(pickers.size() - 1)));
    }
    for (const DeviceChoice& choice : devices) {
        if (choice.joystick < 0)
            continue;
        const std::optional<ControlBinding> taken = pickers[std::size_t(choice.joystick)].Take(*Input().JoyState(choice.joystick));
        // Axes and hats do not choose a device; a button is required.
        if (!taken || taken->kind != ControlBinding::Kind::Button)
            continue;
        if (*taken == CGuitar::Instance().JoystickProfile(choice.joystick)[Action::Back]) {
            Close();
            return;
        }
        Choose(choice, now);
        return;
    }

    CGuitar& guitar = CGuitar::Instance();
    // Every key is taken whatever the guitar gave, so that no press is left for a later frame.
    const bool keyUp = Input().TakeKeyPress(DIK_UP), keyDown = Input().TakeKeyPress(DIK_DOWN);
    const bool keyConfirm = Input().TakeKeyPress(DIK_RETURN), keyBack = Input().TakeKeyPress(DIK_ESCAPE);
    const bool up = guitar.StrumUp() || keyUp;
    const bool down = guitar.StrumDown() || keyDown;
    const bool confirm = guitar.Confirm() || keyConfirm;
    const bool back = guitar.Back() || keyBack;
    if (up || down) {
        // Adding rows - 1 is a step back that never goes negative: with three rows, up from row 0
        // gives (0 + 2) % 3 = 2, the Back row. If both directions arrive together, down wins.
        deviceRow = (deviceRow + (down ? 1 : rows - 1)) % rows;
        Click();
    }
    if (back || (confirm && deviceRow == rows - 1)) {
        Close();
        return;
    }
    if (confirm)
        Choose(devices[std::size_t(deviceRow)], now);
}

void CControlsPage::Choose(const DeviceChoice& chosen, double now)
{
    device = chosen;
    notice.clear();
    // A copy, so cancelling has nothing to undo. Starting from the present bindings is also what
    // lets a skipped action keep its own.
    profile = device.joystick >= 0 ? CGuitar::Instance().JoystickProfile(device.joystick) : CGuitar::Instance().KeyboardProfile();
    StartLearning(0, true, now);
}

void CControlsPage::StartLearning(int first, bool all, double now)
{
    // With all set, Learnt moves on from action to action; otherwise it goes to the review after
    // this one.
    stage = Stage::Learning;
    action = first;
    learningAll = all;
    promptSince = now;
    // Axes are compared with where they rest now, before the player touches anything.
    learner.Begin(DeviceState());
}

void CControlsPage::UpdateLearning(double now)
{
    if (DeviceGone()) {
        ToDevices("The controller was unplugged.");
        return;
    }
    if (Input().TakeKeyPress(DIK_ESCAPE)) {
        stage = Stage::Review;
        // The review opens on the action that was being asked for. What was learnt before the stop
        // stays in the profile.
        reviewRow = std::min(action, kActionCount - 1);
        return;
    }
    if (Input().TakeKeyPress(DIK_BACK)) {
        // An empty binding clears the action, whereas the null pointer passed further down leaves
        // it alone.
        const ControlBinding none;
        Learnt(&none, now);
        return;
    }
    // Running out of time counts as a skip, so a player whose controller lacks a control still
    // gets through the list.
    if (Input().TakeKeyPress(DIK_TAB) || now - promptSince >= kLearnSeconds) {
        Learnt(nullptr, now);
        return;
    }
    // A joystick is compared with the rest state the learner took at the start; the keyboard is
    // read from its key events instead.
    const std::optional<ControlBinding> taken =
        device.joystick >= 0 ? learner.Take(DeviceState())
                             : CControlLearner::TakeKey(Input().KeyEvents(), Input().KeyEventCount(), kReservedWhileLearning,
                                                        int(std::size(kReservedWhileLearning)));
    if (taken)
        Learnt(&*taken, now);
}

// binding: what the action now has (null: it keeps what it had).
void CControlsPage::Learnt(const ControlBinding* binding, double now)
{
    if (binding)
        profile[Action(action)] = *binding;
    Click();
    // What was pushed to teach this action must not also move the page afterwards.
    for (int which = 0; which < kActionCount; ++which)
        navigationLatches[which] = ProfileHeld(Action(which));
    // The action stops at the last index and does not run past it, so it remains a valid index
    // into the profile.
    if (learningAll && action + 1 < kActionCount) {
        ++action;
        promptSince = now;
        return;
    }
    if (learningAll) {
        stage = Stage::Test;
        promptSince = now;
        return;
    }
    stage = Stage::Review;
}

void CControlsPage::UpdateTest(double now)
{
    if (DeviceGone()) {
        ToDevices("The controller was unplugged.");
        return;
    }
    // Both latches and the key are read every frame, so that none keeps a press for later.
    const bool start = LatchOnce(navigationLatches[int(Action::Start)], ProfileHeld(Action::Start));
    const bool back = LatchOnce(navigationLatches[int(Action::Back)], ProfileHeld(Action::Back));
    const bool escape = Input().TakeKeyPress(DIK_ESCAPE);
    const bool leave = start || back || escape;
    if (leave || now - promptSince >= kTestSeconds) {
        stage = Stage::Review;
        reviewRow = kSave;
        // The test followed the latches of Start and Back alone, so the others may be out of date.
        // A Green fret still held would otherwise count as new and save at once, with the
        // selection on Save.
        for (int which = 0; which < kActionCount; ++which)
            navigationLatches[which] = ProfileHeld(Action(which));
    }
}

void CControlsPage::UpdateReview(double now)
{
    if (DeviceGone()) {
        ToDevices("The controller was unplugged.");
        return;
    }
    const Navigation go = ReadNavigation();
    if (go.up || go.down) {
        reviewRow = (reviewRow + (go.down ? 1 : kReviewRows - 1)) % kReviewRows;
        Click();
    }
    // The key is taken before the row is looked at, so Backspace on a command is used up without
    // effect and does not clear an action later.
    if (Input().TakeKeyPress(DIK_BACK) && reviewRow < kActionCount)
        profile[Action(reviewRow)] = ControlBinding{};
    if (go.back) {
        reviewRow = kCancel; // leaving without saving takes a confirmation
        return;
    }
    if (!go.confirm)
        return;
    switch (reviewRow) {
    case kLearnAll: StartLearning(0, true, now); break;
    case kTest:
        // Going back to the test needs a fresh start time, or the old one could end it at once.
        stage = Stage::Test;
        promptSince = now;
        break;
    case kSave: Save(); break;
    case kCancel:
        ToDevices("Nothing was changed.");
        break;
    // The remaining rows are the actions themselves, and reviewRow is then the action the choice
    // applies to.
    default:
        stage = Stage::RowChoice;
        choiceRow = 0;
        break;
    }
}

void CControlsPage::UpdateRowChoice(double now)
{
    const Navigation go = ReadNavigation();
    if (go.up || go.down) {
        // Adding 2 is one step back among three rows: from 0 to 2, from 2 to 1.
        choiceRow = (choiceRow + (go.down ? 1 : 2)) % 3;
        Click();
    }
    if (go.back) {
        stage = Stage::Review;
        return;
    }
    if (!go.confirm)
        return;
    if (choiceRow == 0) {
        // Learns this one action and comes back to the review on the same row.
        StartLearning(reviewRow, false, now);
        return;
    }
    if (choiceRow == 1)
        profile[Action(reviewRow)] = ControlBinding{};
    // Clear and Keep both end here, Keep without having touched the profile.
    stage = Stage::Review;
}

void CControlsPage::Save()
{
    // A profile of the player's own casts each spell once per gesture.
    profile.latchedCasts = true;
    const bool kept = SaveControllerProfile(CSettings::Instance(), device.guid, device.name, profile);
    // Done whether or not the file was written: the message for a failed write tells the player
    // that the profile is in use for this run.
    CGuitar::Instance().ReloadProfiles();
    ToDevices(kept ? "Saved for " + Shortened(device.name) + "." : "Used for this run; the settings file could not be written.");
}

void CControlsPage::Render(double now) const
{
    if (stage == Stage::Closed)
        return;
    BeginPage("Controls", 350);
    switch (stage) {
    case Stage::Devices: RenderDevices(); break;
    case Stage::Learning: RenderLearning(now); break;
    case Stage::Test: RenderTest(now); break;
    // Covers the row choice as well, which RenderReview draws into its list.
    default: RenderReview(); break;
    }
    glDisable(GL_BLEND);
}

void CControlsPage::RenderDevices() const
{
    Ink();
    Print("Choose the device to set up,", kLeft, kTop);
    Print("or press a button on a controller.", kLeft, kTop + kRowHeight);
    float y = kTop + 3 * kRowHeight;
    // Runs one past the devices, and that extra row is Back, matching the count of rows in
    // UpdateDevices.
    for (std::size_t row = 0; row <= devices.size(); ++row, y += kRowHeight + 4) {
        int(row) == deviceRow ? Highlight() : Ink();
        Print(row < devices.size() ? Shortened(devices[row].name) : "Back", kLeft + 20, y);
    }
    Ink();
    if (!notice.empty())
        Print(notice, kLeft, 500);
}

void CControlsPage::RenderLearning(double now) const
{
    Ink();
    Print(Shortened(device.name), kLeft, kTop);
    char step[32];
    std::snprintf(step, sizeof step, "%d of %d", action + 1, kActionCount);
    if (learningAll)
        Print(step, 560, kTop);
    Highlight();
    Print(Prompt(Action(action)), kLeft, kTop + 3 * kRowHeight);
    Ink();
    Print("Now: " + DescribeBinding(profile[Action(action)]), kLeft, kTop + 5 * kRowHeight);
    Print("Left alone, it keeps what it has.", kLeft, kTop + 7 * kRowHeight);
    Print("Keyboard: Tab skips, Backspace clears, Esc stops.", kLeft, kTop + 8 * kRowHeight);
    // Holds the share of the time already gone, so the bar shrinks: halfway through it is 260 of
    // 520 wide. The clamp keeps it inside its outline.
    const float left = float(std::clamp((now - promptSince) / kLearnSeconds, 0.0, 1.0));
    FillRect(kLeft, 420, kLeft + 520 * (1.0f - left), 432);
    OutlineRect(kLeft, 420, kLeft + 520, 432);
}

void CControlsPage::RenderTest(double now) const
{
    Ink();
    Print("Test: every control shows as you use it.", kLeft, kTop);
    // The frets in their colours, lit while held.
    constexpr float kFretColours[5][3] = {{0.1f, 0.7f, 0.1f}, {0.8f, 0.1f, 0.1f}, {0.9f, 0.8f, 0.1f}, {0.1f, 0.3f, 0.9f}, {0.95f, 0.5f, 0.1f}};
    for (int lane = 0; lane < 5; ++lane) {
        const float x = kLeft + 20 + float(lane) * 70;
        const float* c = kFretColours[lane];
        glColor4f(c[0], c[1], c[2], ProfileHeld(kFretActions[lane]) ? 1.0f : 0.2f);
        FillRect(x, 225, x + 55, 275);
        Ink();
        OutlineRect(x, 225, x + 55, 275);
    }
    // The other buttons, lit while held.
    const Action lamps[] = {Action::StrumUp, Action::StrumDown, Action::Start, Action::Back,
                            Action::CastHealing, Action::CastDamage, Action::CastAttack, Action::CastDefense};
    float y = 300;
    for (std::size_t i = 0; i < std::size(lamps); ++i) {
        const float x = i % 2 == 0 ? kLeft : kLeft + 270;
        ProfileHeld(lamps[i]) ? Highlight() : Ink(0.45f);
        FillRect(x, y - 13, x + 12, y - 1);
        Print(ActionLabel(lamps[i]), x + 20, y);
        // Two lamps share a line, so y moves on after the right-hand one. Eight lamps take four
        // lines and bring y from 300 to 384.
        if (i % 2 == 1)
            y += kRowHeight;
    }
    // Whammy and tilt: how far they are pushed, with the point where they count.
    y += 8;
    for (Action bar : {Action::Whammy, Action::Tilt}) {
        const ControlBinding& binding = profile[bar];
        Ink();
        Print(ActionLabel(bar), kLeft, y + 12);
        const float amount = BindingAmount(binding, DeviceState(), Input().KeyState());
        ProfileHeld(bar) ? Highlight() : Ink(0.7f);
        // The full 380 reach from 110 to the outline's right side at 490; the two must change
        // together.
        FillRect(kLeft + 110, y, kLeft + 110 + 380 * amount, y + 14);
        Ink();
        OutlineRect(kLeft + 110, y, kLeft + 490, y + 14);
        y += kRowHeight + 6;
    }
    Ink();
    char line[80];
    // Cut to whole seconds, so 4.7 shows as 4, and held at 0 once the time is up.
    std::snprintf(line, sizeof line, "Start or Back when done (%d s).", int(std::max(0.0, kTestSeconds - (now - promptSince))));
    Print(line, kLeft, 505);
}

void CControlsPage::RenderReview() const
{
    float y = kTop - 8;
    for (int row = 0; row < kActionCount; ++row, y += kRowHeight) {
        row == reviewRow ? Highlight() : Ink();
        Print(ActionLabel(Action(row)), kLeft, y);
        Print(DescribeBinding(profile[Action(row)]), kLeft + 230, y);
        if (row == reviewRow && stage == Stage::RowChoice) {
            for (int choice = 0; choice < 3; ++choice) {
                choice == choiceRow ? Highlight() : Ink();
                // The choices start beside the selected action and run down over the next two
                // lines, in a column right of the bindings.
                Print(kChoiceRows[choice], kLeft + 400, y + float(choice) * kRowHeight);
            }
        }
    }
    // The loop has left y one line below the last action, so the commands move along if the number
    // of actions changes.
    y += 6;
    for (int command = kLearnAll; command < kReviewRows; ++command) {
        command == reviewRow ? Highlight() : Ink();
        Print(kCommandLabels[command - kLearnAll], kLeft + float(command - kLearnAll) * 135, y);
    }
}
