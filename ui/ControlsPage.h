#pragma once
// The Controls page reached from Options, drawn on the options page's parchment. The player
// picks a device (any connected joystick by its name, or the keyboard; a button pressed on a
// joystick picks that one), then each action is learnt in turn ("Press Green", ...) from the
// first input that changes on it; an action left alone for a while keeps what it had. A test
// screen shows every action live, and a list lets any action be learnt again or cleared
// before the profile is saved for that device (by its GUID and name) and used at once.
//
// Moving and choosing: the strum bar and the green fret of the device being set up (once they
// are learnt) or of the device that plays, and on the keyboard the arrows, Enter and Escape.
// While an action is being learnt the keyboard's Tab skips it, Backspace clears it and Escape
// ends the learning.
#include "input/ControlLearner.h"
#include "input/ControllerProfile.h"

#include <string>
#include <vector>

class CControlsPage {
public:
    enum class Stage { Closed, Devices, Learning, Test, Review, RowChoice };

    // Seconds an action waits for its input before it is skipped, and the test screen stays.
    static constexpr double kLearnSeconds = 8.0;
    static constexpr double kTestSeconds = 30.0;
    // The rows of the review list after the actions.
    enum ReviewCommand { kLearnAll = kActionCount, kTest, kSave, kCancel, kReviewRows };

    void Begin(double now);
    bool Active() const { return stage != Stage::Closed; }
    Stage CurrentStage() const { return stage; }
    // The action being learnt, and the profile as learnt so far.
    Action LearningAction() const { return Action(action); }
    const ControllerProfile& Profile() const { return profile; }
    // The device chosen: a joystick index, or -1 for the keyboard.
    int Device() const { return device.joystick; }
    // The row chosen in the review list: an action, or one of the ReviewCommand rows.
    int ReviewRow() const { return reviewRow; }
    const std::string& Notice() const { return notice; }

    // One frame at now (seconds of the platform clock), after the input wrapper's ReadAll.
    void Update(double now);
    // Draws the page over the options background in the layout's grid.
    void Render(double now) const;

private:
    struct DeviceChoice {
        int joystick = -1; // -1: the keyboard
        std::string name;
        std::string guid;
    };
    // One frame's moving and choosing on the page.
    struct Navigation {
        bool up = false, down = false, confirm = false, back = false;
    };

    void Close();
    void ToDevices(std::string said);
    std::vector<DeviceChoice> ConnectedDevices() const;
    void UpdateDevices(double now);
    void Choose(const DeviceChoice& chosen, double now);
    void StartLearning(int first, bool all, double now);
    void UpdateLearning(double now);
    void Learnt(const ControlBinding* binding, double now);
    void UpdateTest(double now);
    void UpdateReview(double now);
    void UpdateRowChoice(double now);
    void Save();
    bool DeviceGone() const;
    // The chosen device's joystick state (at rest for the keyboard).
    const JoystickState& DeviceState() const;
    bool ProfileHeld(Action action) const;
    // The edited profile's controls on the chosen device, with the keyboard's arrows, Enter and Escape.
    Navigation ReadNavigation();

    void RenderDevices() const;
    void RenderLearning(double now) const;
    void RenderTest(double now) const;
    void RenderReview() const;

    Stage stage = Stage::Closed;
    std::vector<DeviceChoice> devices; // as listed on the devices stage, the keyboard last
    std::vector<CControlLearner> pickers; // per joystick: a button pressed picks it
    int deviceRow = 0;
    DeviceChoice device;
    ControllerProfile profile;
    CControlLearner learner;
    int action = 0;
    bool learningAll = false;
    double promptSince = 0.0;
    int reviewRow = 0;
    int choiceRow = 0;
    uint8_t navigationLatches[kActionCount] = {};
    std::string notice;
};

// How the page names a control: "Button 3", "Hat 0 Up", "Axis Z+", "Key Return", "-".
std::string DescribeBinding(const ControlBinding& binding);
