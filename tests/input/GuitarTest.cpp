/*
 * Checks how the controls of a guitar, a joystick or the keyboard become the game's answers: menu
 * presses, held frets, strums and spell casts. When a rig is built the first joystick decides the
 * mode, and with it the profile that says which control stands for which action. A test then moves
 * a virtual control or pushes a key, usually runs a frame so that the input layer reads it, and
 * asks CGuitar. Strums and the guitar's casts are latched, so an answer depends on the frames
 * before it, and cases that must not affect each other get a rig of their own.
 */
#include "input/Guitar.h"
#include "input/InputRig.h"
#include "input/QRT_DirectInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
using testsupport::InputRig;
using testsupport::PushKey;
using testsupport::RawForUnsignedAxis;
using testsupport::VirtualJoystickSpec;

CGuitar& Guitar() { return CGuitar::Instance(); }

// The two spaces before the parenthesis belong to the name: the match is exact, and with one space
// the device is taken for a plain joystick.
const VirtualJoystickSpec kGuitar{"Controller (Guitar Hero X-plorer  )"};
const VirtualJoystickSpec kPad{"Generic USB Joystick"};
// How Linux's driver presents the guitar: its own name, X, Y, left trigger, Rx, Ry, right trigger.
const VirtualJoystickSpec kLinuxGuitar{"RedOctane Guitar Hero X-plorer", 0x1430, 0x4748, 6, 11, 1};

// Raw axis numbers of both layouts, so some share a value: 2 is Z on the plain guitar and the left
// trigger on the Linux one.
enum Axis { X = 0, Y = 1, Z = 2, Ry = 4, LeftTrigger = 2, RightTrigger = 5 };

TEST(GuitarMode, ChosenOnceFromTheFirstJoystick)
{
    struct Case {
        const char* what;
        std::vector<VirtualJoystickSpec> joysticks;
        InputMode mode;
    };
    // A device is the guitar if its whole name matches, letter case included, or if vendor and
    // product id both do; the right product id from another vendor is not enough. Just the first
    // joystick counts, so a guitar behind a pad leaves the joystick mode.
    const Case cases[] = {
        {"no joystick", {}, kInputKeyboard},
        {"the guitar's name", {kGuitar}, kInputGuitar},
        {"one space before the parenthesis", {{"Controller (Guitar Hero X-plorer )"}}, kInputJoystick},
        {"more after the name", {{"Controller (Guitar Hero X-plorer  )2"}}, kInputJoystick},
        {"the guitar's name in lower case", {{"controller (guitar hero x-plorer  )"}}, kInputJoystick},
        {"the guitar's USB ids under another name", {kLinuxGuitar}, kInputGuitar},
        {"another vendor's product id", {{"Pad", 0x1431, 0x4748}}, kInputJoystick},
        {"another joystick", {kPad}, kInputJoystick},
        {"the guitar second", {kPad, kGuitar}, kInputJoystick},
    };
    for (const Case& c : cases) {
        InputRig rig(c.joysticks);
        EXPECT_EQ(Guitar().Mode(), c.mode) << c.what;
    }
}

// Where each query's control sits in the three modes.
struct Control {
    int guitarButton;
    int joystickButton;
    SDL_Scancode key;
};
struct QueryCase {
    const char* name;
    std::function<bool()> query;
    Control control;
};

// Confirm has the same controls as the green fret and Back the same as the red; what sets them
// apart is that a menu query answers to a press and a fret to a held control.
const QueryCase kButtonQueries[] = {
    {"Confirm", [] { return Guitar().Confirm(); }, {0, 5, SDL_SCANCODE_A}},
    {"Back", [] { return Guitar().Back(); }, {1, 1, SDL_SCANCODE_S}},
    {"Start", [] { return Guitar().Start(); }, {7, 7, SDL_SCANCODE_RETURN}},
    {"FretGreen", [] { return Guitar().FretGreen(); }, {0, 5, SDL_SCANCODE_A}},
    {"FretRed", [] { return Guitar().FretRed(); }, {1, 1, SDL_SCANCODE_S}},
    {"FretYellow", [] { return Guitar().FretYellow(); }, {3, 0, SDL_SCANCODE_D}},
    {"FretBlue", [] { return Guitar().FretBlue(); }, {2, 2, SDL_SCANCODE_F}},
    {"FretOrange", [] { return Guitar().FretOrange(); }, {4, 3, SDL_SCANCODE_G}},
};

TEST(GuitarQueries, EachButtonQueryAnswersToItsControlInEveryMode)
{
    for (InputMode mode : {kInputGuitar, kInputJoystick, kInputKeyboard}) {
        for (const QueryCase& c : kButtonQueries) {
            SCOPED_TRACE(testing::Message() << c.name << " in mode " << mode);
            // The devices choose the mode: the guitar, the pad, or none at all for the keyboard. A
            // rig for each pair of mode and query keeps one query's latch from reaching the next.
            InputRig rig(mode == kInputGuitar ? std::vector{kGuitar} : mode == kInputJoystick ? std::vector{kPad} : std::vector<VirtualJoystickSpec>{});
            ASSERT_EQ(Guitar().Mode(), mode);
            rig.Frame();
            EXPECT_FALSE(c.query()) << "nothing held";
            if (mode == kInputKeyboard)
                PushKey(c.control.key, true);
            else
                rig.Joystick().Button(mode == kInputGuitar ? c.control.guitarButton : c.control.joystickButton, true);
            rig.Frame();
            EXPECT_TRUE(c.query());
        }
    }
}

TEST(GuitarQueries, MenuButtonsArePressesAndFretsAreHeld)
{
    InputRig rig({kGuitar});
    rig.Joystick().Button(0, true);
    rig.Frame();
    EXPECT_TRUE(Guitar().Confirm());
    EXPECT_TRUE(Guitar().FretGreen());
    rig.Frame();
    EXPECT_FALSE(Guitar().Confirm());
    EXPECT_TRUE(Guitar().FretGreen());
}

TEST(GuitarQueries, KeyboardMenuKeysSeeOnlyThisFramesPresses)
{
    InputRig rig;
    PushKey(SDL_SCANCODE_A, true);
    rig.Frame();
    EXPECT_TRUE(Guitar().Confirm());
    rig.Frame();
    EXPECT_FALSE(Guitar().Confirm()) << "A is still held, but pressed a frame ago";
    EXPECT_TRUE(Guitar().FretGreen());
}

TEST(GuitarQueries, ConfirmAndStrumReadTheJoysticksThemselves)
{
    InputRig rig({kGuitar});
    rig.Frame();
    rig.Joystick().Button(0, true);
    rig.Joystick().Hat(0, SDL_HAT_DOWN);
    // No frame has run since the button went down, so the state is old. Confirm reads the
    // joysticks before it answers, and FretGreen, asked again, sees what that read brought; Strum
    // does the same for the hat. Calling them in another order would change the answers.
    EXPECT_FALSE(Guitar().FretGreen()) << "not read yet";
    EXPECT_TRUE(Guitar().Confirm());
    EXPECT_TRUE(Guitar().FretGreen());
    rig.Joystick().Hat(0, SDL_HAT_UP);
    EXPECT_TRUE(Guitar().Strum());
}

TEST(GuitarQueries, WithoutAJoystickEveryJoystickQueryIsFalseAndKeysPlay)
{
    InputRig rig;
    ASSERT_EQ(Guitar().Mode(), kInputKeyboard);
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R})
        PushKey(key, true);
    rig.Frame();
    EXPECT_TRUE(Guitar().FretGreen());
    EXPECT_TRUE(Guitar().CastHealing());
    EXPECT_TRUE(Guitar().CastDamage());
    EXPECT_TRUE(Guitar().CastAttack()) << "held queries without a latch off the guitar";
    EXPECT_TRUE(Guitar().CastDefense());
    EXPECT_TRUE(Guitar().CastHealing());
    for (int button = 0; button < 128; ++button)
        EXPECT_FALSE(CQRT_DirectInput::Instance().JoyButtonDown(uint8_t(button), 0));
}

// One frame of strum input and what Strum answers.
struct StrumStep {
    std::function<void(InputRig&)> set;
    bool strum;
};

// The steps share one rig and Strum is asked once a frame, so a latch set in one step is still
// there in the next and the answers depend on the whole sequence.
void PlayStrum(const std::vector<VirtualJoystickSpec>& joysticks, const std::vector<StrumStep>& steps)
{
    InputRig rig(joysticks);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].set(rig);
        rig.Frame();
        EXPECT_EQ(Guitar().Strum(), steps[i].strum) << "frame " << i;
    }
}

auto Hat(uint8_t value) { return [value](InputRig& rig) { rig.Joystick().Hat(0, value); }; }
// -32768 is up and 32767 down. The value is captured by copy because the step runs after this
// function has returned.
auto StickY(int16_t value) { return [value](InputRig& rig) { rig.Joystick().Axis(Y, value); }; }
auto Key(SDL_Scancode key, bool down) { return [key, down](InputRig&) { PushKey(key, down); }; }
void Nothing(InputRig&) {}

TEST(GuitarStrum, GuitarHatStrumsOncePerMove)
{
    // Going from down straight to up strums again without a stop at the centre, while staying on
    // one side does not. Right is neither up nor down and gives no strum.
    PlayStrum({kGuitar}, {
        {Hat(SDL_HAT_DOWN), true}, {Nothing, false}, {Nothing, false}, // held down
        {Hat(SDL_HAT_UP), true},                                        // straight to up
        {Nothing, false}, {Hat(SDL_HAT_CENTERED), false}, {Hat(SDL_HAT_UP), true},
        {Hat(SDL_HAT_RIGHT), false}, {Hat(SDL_HAT_DOWN), true},
    });
}

TEST(GuitarStrum, JoystickStickStrumsOncePerMove)
{
    // Raw 2000 lies in the dead zone and reads as 0, so the stick counts as back at the centre and
    // the next push down strums.
    PlayStrum({kPad}, {
        {StickY(-32768), true}, {Nothing, false}, {StickY(32767), true}, {Nothing, false},
        {StickY(0), false}, {StickY(32767), true}, {StickY(2000), false}, // back in the dead zone
        {StickY(32767), true},
    });
}

TEST(GuitarStrum, KeyboardArrowHeldStrumsOnce)
{
    // In the last two steps Up is let go while Down stays held: Down has already answered, so the
    // release gives no strum.
    PlayStrum({}, {
        {Key(SDL_SCANCODE_UP, true), true}, {Nothing, false}, {Nothing, false},
        {Key(SDL_SCANCODE_UP, false), false}, {Key(SDL_SCANCODE_UP, true), true},
        {Key(SDL_SCANCODE_DOWN, true), true}, // Up is held but latched, so Down answers
        {Key(SDL_SCANCODE_UP, false), false}, {Nothing, false},
    });
}

// The gameplay update's order of the cast queries, evaluated in one frame.
struct Casts {
    bool healing, damage, attack, defense;
    bool operator==(const Casts&) const = default;
};

// All four are asked even when one has answered, so a gesture that fires two casts shows up: Z at
// 25499 with Ry at 1999 gives healing and defence together.
Casts CastInGameOrder()
{
    Casts casts{};
    casts.healing = Guitar().CastHealing();
    casts.damage = Guitar().CastDamage();
    casts.attack = Guitar().CastAttack();
    casts.defense = Guitar().CastDefense();
    return casts;
}

std::ostream& operator<<(std::ostream& out, const Casts& c)
{
    return out << "healing " << c.healing << " damage " << c.damage << " attack " << c.attack << " defense " << c.defense;
}

TEST(GuitarCasts, TiltThresholds)
{
    struct Case {
        int32_t z, ry;
        Casts casts;
    };
    // The limits are strict: damage needs Z above 42500, defence Z below 25500 and healing Ry
    // below 2000, so each limit itself gives nothing and the value next to it does. Healing is
    // read from another axis than the other two tilts and can fire beside them.
    const Case cases[] = {
        {32767, 32767, {false, false, false, false}},
        {42500, 32767, {false, false, false, false}},
        {42501, 32767, {false, true, false, false}},
        {65535, 32767, {false, true, false, false}}, // the attack is not a tilt
        {25500, 32767, {false, false, false, false}},
        {25499, 32767, {false, false, false, true}},
        {32767, 2000, {false, false, false, false}},
        {32767, 1999, {true, false, false, false}},
        {25499, 1999, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        // A new rig for each row, or the latch left by one damage row would swallow the damage of
        // the next.
        InputRig rig({kGuitar});
        rig.Joystick().Axis(Z, RawForUnsignedAxis(c.z));
        rig.Joystick().Axis(Ry, RawForUnsignedAxis(c.ry));
        rig.Frame();
        EXPECT_EQ(CastInGameOrder(), c.casts) << "Z " << c.z << " Ry " << c.ry;
    }
}

// The control of each cast in each mode, set alone, fires that cast and no other.
TEST(GuitarCasts, EverySpellHasAControlOfItsOwnInEveryMode)
{
    using Set = std::function<void(InputRig&)>;
    auto button = [](int b) { return Set([b](InputRig& rig) { rig.Joystick().Button(b, true); }); };
    auto axis = [](int a, int32_t value) { return Set([a, value](InputRig& rig) { rig.Joystick().Axis(a, RawForUnsignedAxis(value)); }); };
    auto key = [](SDL_Scancode k) { return Set([k](InputRig&) { PushKey(k, true); }); };
    struct Case {
        const char* what;
        std::vector<VirtualJoystickSpec> joysticks;
        Set set;
        Casts casts;
    };
    const Case cases[] = {
        {"guitar tilted up", {kGuitar}, axis(Ry, 0), {true, false, false, false}},
        {"guitar tilted to damage", {kGuitar}, axis(Z, 50000), {false, true, false, false}},
        {"guitar select button", {kGuitar}, button(6), {false, false, true, false}},
        {"guitar tilted to defence", {kGuitar}, axis(Z, 10000), {false, false, false, true}},
        {"joystick button 5", {kPad}, button(5), {true, false, false, false}},
        {"joystick button 3", {kPad}, button(3), {false, true, false, false}},
        {"joystick button 4", {kPad}, button(4), {false, false, true, false}},
        {"joystick button 6", {kPad}, button(6), {false, false, false, true}},
        {"Q", {}, key(SDL_SCANCODE_Q), {true, false, false, false}},
        {"W", {}, key(SDL_SCANCODE_W), {false, true, false, false}},
        {"E", {}, key(SDL_SCANCODE_E), {false, false, true, false}},
        {"R", {}, key(SDL_SCANCODE_R), {false, false, false, true}},
    };
    for (const Case& c : cases) {
        InputRig rig(c.joysticks);
        c.set(rig);
        rig.Frame();
        EXPECT_EQ(CastInGameOrder(), c.casts) << c.what;
    }
}

// Held for a hundred frames, each guitar gesture fires its cast once, whatever the others do.
TEST(GuitarCasts, EachGuitarCastLatchesOnItsOwn)
{
    InputRig rig({kGuitar});
    rig.Joystick().Axis(Z, RawForUnsignedAxis(50000));
    rig.Joystick().Button(6, true);
    int damage = 0;
    int attack = 0;
    for (int frame = 0; frame < 100; ++frame) {
        rig.Frame();
        const Casts casts = CastInGameOrder();
        // A true adds 1, so each sum is the number of frames out of 100 in which the cast fired.
        damage += casts.damage;
        attack += casts.attack;
    }
    EXPECT_EQ(damage, 1);
    EXPECT_EQ(attack, 1);

    // Z back in the middle frees the damage latch alone. The attack stays latched because button 6
    // was never let go, so the second tilt brings damage without another attack.
    rig.Joystick().Axis(Z, RawForUnsignedAxis(32767));
    rig.Frame();
    EXPECT_EQ(CastInGameOrder(), (Casts{false, false, false, false})) << "the select button is still held";
    rig.Joystick().Axis(Z, RawForUnsignedAxis(50000));
    rig.Frame();
    EXPECT_EQ(CastInGameOrder(), (Casts{false, true, false, false})) << "tilted again";
}

TEST(GuitarCasts, JoystickCastsAreHeldAndHealingSharesTheGreenFret)
{
    InputRig rig({kPad});
    rig.Joystick().Button(5, true);
    rig.Frame();
    EXPECT_TRUE(Guitar().FretGreen());
    EXPECT_EQ(CastInGameOrder(), (Casts{true, false, false, false}));

    rig.Joystick().Button(5, false);
    // In this mode button 3 answers both as the orange fret and as the damage spell, just as
    // button 5 does for green and healing.
    rig.Joystick().Button(3, true);
    rig.Frame();
    EXPECT_TRUE(Guitar().FretOrange());
    EXPECT_FALSE(Guitar().FretGreen());
    EXPECT_EQ(CastInGameOrder(), (Casts{false, true, false, false}));
    EXPECT_EQ(CastInGameOrder(), (Casts{false, true, false, false})) << "held, not latched";
}

// Unplugged during play, the guitar hands over to the keyboard at once; plugged in again it
// plays again, beside the keyboard.
TEST(GuitarHotPlug, KeyboardStandsInUntilTheGuitarIsBack)
{
    for (const VirtualJoystickSpec& spec : {kGuitar, kPad}) {
        SCOPED_TRACE(spec.name);
        InputRig rig({spec});
        const InputMode mode = Guitar().Mode();
        const int green = mode == kInputGuitar ? 0 : 5;
        rig.Joystick().Detach();
        PushKey(SDL_SCANCODE_A, true);
        PushKey(SDL_SCANCODE_W, true);
        PushKey(SDL_SCANCODE_UP, true);
        rig.Frame();
        EXPECT_TRUE(Guitar().FretGreen());
        EXPECT_TRUE(Guitar().CastDamage());
        EXPECT_TRUE(Guitar().Strum());
        EXPECT_EQ(Guitar().Mode(), mode) << "the chosen mode stays";

        rig.Joystick().Attach();
        rig.Joystick().Button(green, true);
        rig.Frame();
        rig.Frame(); // the new device's state arrives with the read after it was opened
        // A is let go so that green can come from the device alone; below, the button is let go
        // before the key goes down again, to show the other source alone.
        PushKey(SDL_SCANCODE_A, false);
        rig.Frame();
        EXPECT_TRUE(Guitar().FretGreen()) << "the device plays again";
        rig.Joystick().Button(green, false);
        rig.Frame();
        EXPECT_FALSE(Guitar().FretGreen());
        PushKey(SDL_SCANCODE_A, true);
        rig.Frame();
        EXPECT_TRUE(Guitar().FretGreen()) << "the keyboard plays beside the device";
    }
}

TEST(GuitarLinuxLayout, TriggersReadAsTheCombinedZAxisAndRyTilts)
{
    struct Case {
        int16_t leftTrigger, rightTrigger, ry;
        Casts casts;
    };
    // Z follows the difference of the two triggers. Both at rest cancel out and leave it near the
    // middle; the left one alone takes it to about 65535, above 42500, and the right one alone to
    // about 0, below 25500.
    const Case cases[] = {
        {-32768, -32768, 0, {false, false, false, false}},     // at rest
        {32767, -32768, 0, {false, true, false, false}},       // left trigger raises Z
        {-32768, 32767, 0, {false, false, false, true}},       // right trigger lowers it
        {-32768, -32768, -32768, {true, false, false, false}}, // tilted up
    };
    for (const Case& c : cases) {
        InputRig rig({kLinuxGuitar});
        ASSERT_EQ(Guitar().Mode(), kInputGuitar);
        rig.Joystick().Axis(LeftTrigger, c.leftTrigger);
        rig.Joystick().Axis(RightTrigger, c.rightTrigger);
        rig.Joystick().Axis(Ry, c.ry);
        rig.Frame();
        SCOPED_TRACE(testing::Message() << c.leftTrigger << " " << c.rightTrigger << " " << c.ry);
        EXPECT_EQ(CastInGameOrder(), c.casts);
        // The right trigger is axis 5, which on other devices fills rz; here it has gone into Z,
        // so rz has to stay at its rest value even when the trigger moves.
        EXPECT_EQ(CQRT_DirectInput::Instance().JoyState(0)->rz, 32767) << "Windows has no Rz here";
    }
}

TEST(GuitarLinuxLayout, CombinedZSpansTheAxis)
{
    InputRig rig({kLinuxGuitar});
    const JoystickState* state = CQRT_DirectInput::Instance().JoyState(0);
    rig.Joystick().Axis(LeftTrigger, 32767);
    rig.Joystick().Axis(RightTrigger, -32768);
    rig.Frame();
    // The pointer from JoyState stays good between frames but what it points to changes, so the
    // first reading is copied out.
    const int32_t high = state->z;
    rig.Joystick().Axis(LeftTrigger, -32768);
    rig.Joystick().Axis(RightTrigger, 32767);
    rig.Frame();
    EXPECT_GE(high, 65534);
    EXPECT_LE(state->z, 1);
}

// A joystick plugged in while the keyboard plays is picked up, with the profile of its kind.
TEST(GuitarHotPlug, AJoystickConnectedWhileTheGameRunsPlays)
{
    InputRig rig;
    ASSERT_EQ(Guitar().Mode(), kInputKeyboard);
    testsupport::VirtualJoystick pad(kPad);
    pad.Button(5, true);
    rig.Frame();
    rig.Frame();
    // From the keyboard the mode does follow a new device, whereas unplugging one leaves the mode
    // as it was.
    EXPECT_EQ(Guitar().Mode(), kInputJoystick);
    EXPECT_EQ(Guitar().PlayingJoystick(), 0);
    EXPECT_TRUE(Guitar().FretGreen());
    pad.Detach();
    PushKey(SDL_SCANCODE_D, true);
    rig.Frame();
    EXPECT_EQ(Guitar().PlayingJoystick(), -1);
    EXPECT_TRUE(Guitar().FretYellow()) << "the keyboard again";
}

// A profile saved for a device's kind and name replaces the built-in one: here a guitar whose
// strum bar is a hat, whose frets sit on other buttons and whose tilt axis rests at one end.
TEST(GuitarProfiles, ASavedProfilePlaysInPlaceOfTheBuiltInOne)
{
    InputRig rig({kPad});
    const std::string guid = CQRT_DirectInput::Instance().JoystickGuid(0);
    ASSERT_FALSE(guid.empty());
    ControllerProfile learnt;
    learnt[Action::Green] = ControlBinding::Button(0);
    learnt[Action::Yellow] = ControlBinding::Button(3);
    learnt[Action::StrumDown] = ControlBinding::Hat(0, 18000);
    learnt[Action::CastHealing] = ControlBinding::Axis(5, false, 32768, 0);
    std::vector<std::string> asked;
    // Takes the source away when the test ends. The lambda below refers to locals of this test
    // while CGuitar lives on, and since this object is declared after them it is destroyed before
    // them.
    struct ForgetSource {
        ~ForgetSource() { Guitar().SetProfileSource(nullptr); }
    } forget;
    Guitar().SetProfileSource([&](const std::string& g, const std::string& name) -> std::optional<ControllerProfile> {
        asked.push_back(name);
        if (g == guid && name == kPad.name)
            return learnt;
        return std::nullopt;
    });
    // The rig chose its profiles before the source was set, so they have to be looked up again.
    // The list of names shows one question for each device, the keyboard first.
    Guitar().ReloadProfiles();
    EXPECT_EQ(Guitar().JoystickProfile(0), learnt);
    EXPECT_EQ(asked, (std::vector<std::string>{"Keyboard", kPad.name}));

    rig.Joystick().Button(0, true);
    // This tilt rests at 0 and counts as held from 32768 up, so the axis is put at its low end
    // before the first read.
    rig.Joystick().Axis(5, RawForUnsignedAxis(0));
    rig.Frame();
    EXPECT_TRUE(Guitar().FretGreen());
    EXPECT_FALSE(Guitar().FretYellow());
    EXPECT_TRUE(Guitar().Confirm()) << "Confirm is the green fret's control";
    EXPECT_EQ(CastInGameOrder(), (Casts{false, false, false, false})) << "the tilt at rest";
    rig.Joystick().Axis(5, RawForUnsignedAxis(65535));
    rig.Joystick().Hat(0, SDL_HAT_DOWN);
    rig.Frame();
    EXPECT_TRUE(Guitar().Strum());
    EXPECT_EQ(CastInGameOrder(), (Casts{true, false, false, false}));
    // The same controls are still held. A profile latches its casts unless it says otherwise, so
    // healing ends here, although the pad's built-in casts go on while held.
    rig.Frame();
    EXPECT_FALSE(Guitar().Strum());
    EXPECT_EQ(CastInGameOrder(), (Casts{false, false, false, false})) << "learnt casts latch";
}

} // namespace
