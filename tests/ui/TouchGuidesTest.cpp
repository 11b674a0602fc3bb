#include <gtest/gtest.h>

#include <string>

#include "UiDriver.h"
#include "data/LocalizationDataManager.h"
#include "input/InputManager.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"

using wr::GameFixture;
using Source = InputManager::InputType;
using State = TutorialManager::TutorialState;

namespace {

SceneBuilder::Options ByTouch() {
    SceneBuilder::Options options;
    options.inputType = Source::MobileTouch;
    return options;
}

// What the last frame drew of an object, by name: its box, or an empty one.
wr::Rect Drawn(GameFixture& f, std::string_view name) {
    for (const wr::RenderItem& item : f.engine().GetRenderList().Items()) {
        if (item.objectName == name && item.color.a > 0.0f) {
            return item.box;
        }
    }
    return {};
}

const std::string& LabelText(wrtest::UiDriver& ui, std::string_view path) {
    static const std::string none;
    wr::SceneObject* o = ui.Find(path);
    auto* label = o != nullptr ? o->GetComponent<wr::TextLabel>() : nullptr;
    return label != nullptr ? label->Text() : none;
}

}  // namespace

// The movement lesson's guide and the stage-ready panel's call name the controls of the source
// in use, in both languages, and change words when the player picks up another device.
TEST(TouchGuides, GuideTextsNameTheControlsOfTheInputSource) {
    struct Case {
        Source source;
        const char* moveEnglish;
        const char* moveKorean;
        const char* startEnglish;
        const char* startKorean;
    };
    const Case cases[] = {
        {Source::MobileTouch, "Drag the stick", "스틱을 좌우로 끌어서", "Tap the screen",
         "화면을 터치"},
        {Source::MouseAndKeyboard, "A and D keys", "A와 D 키", "Press a key", "키를 누르면"},
        {Source::Controller, "left stick", "왼쪽 스틱", "Press a button", "버튼을 누르면"},
    };
    // What the wrong source's words would give away.
    const char* notForTouch[] = {"key", "키", "stick or", "button", "버튼"};
    for (const bool korean : {false, true}) {
        SCOPED_TRACE(korean ? "korean" : "english");
        wr::MemoryPreferenceStore prefs;
        GameFixture f(&prefs, ByTouch());
        wrtest::UiDriver ui{f.headless()};
        f.Step();
        if (korean) {
            LocalizationDataManager::Instance()->UpdateLanguageText(
                LocalizationDataManager::kKorean);
        }
        f.ui().StartGame();  // a first run: the tutorial's movement lesson
        f.Step(2);
        ASSERT_EQ(TutorialManager::Instance()->State(), State::NORMAL_CONTROL);
        ASSERT_TRUE(ui.Showing("TutorialMovementGuide"));
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.source));
            InputManager::Instance()->inputType = c.source;
            f.Step();
            const std::string& move = LabelText(ui, "TutorialMovementGuide");
            EXPECT_NE(move.find(korean ? c.moveKorean : c.moveEnglish), std::string::npos) << move;
            f.ui().SetReadyPanel(true, 1);
            f.Step();
            const std::string& start = LabelText(ui, "TapToStart");
            EXPECT_NE(start.find(korean ? c.startKorean : c.startEnglish), std::string::npos)
                << start;
            if (c.source == Source::MobileTouch) {
                for (const char* word : notForTouch) {
                    EXPECT_EQ(move.find(word), std::string::npos) << move;
                    EXPECT_EQ(start.find(word), std::string::npos) << start;
                }
            }
            f.ui().SetReadyPanel(false, 0);
            f.Step();
        }
    }
}

// The two tap pads are drawn in note mode for a touch player only: not in ordinary play, not for
// the keys, gone again when note mode ends. Each sits in its own half and covers a small part of
// it, so the field is not tinted.
TEST(TouchGuides, TheTapPadsShowInNoteModeForATouchPlayerOnly) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs), ByTouch()};
    f.backend().buildRenderListEveryFrame = true;
    f.Step();
    f.StartStage();
    f.Step(30);
    const float width = static_cast<float>(f.engine().GetScreen().width);
    const float height = static_cast<float>(f.engine().GetScreen().height);
    EXPECT_EQ(Drawn(f, "NotePadLeft").width, 0.0f) << "ordinary play shows no pads";
    EXPECT_EQ(Drawn(f, "NotePadRight").width, 0.0f);

    f.game().SetNoteMode();
    f.Step(2);
    const wr::Rect left = Drawn(f, "NotePadLeft");
    const wr::Rect right = Drawn(f, "NotePadRight");
    ASSERT_GT(left.width, 0.0f) << "note mode shows the left pad";
    ASSERT_GT(right.width, 0.0f) << "and the right one";
    EXPECT_LT(left.x + left.width, width * 0.5f) << "the left pad in the left half";
    EXPECT_GT(right.x, width * 0.5f) << "the right pad in the right half";
    for (const wr::Rect& pad : {left, right}) {
        EXPECT_LT(pad.width * pad.height, width * height * 0.1f) << "a pad, not a tint";
    }
    EXPECT_GT(Drawn(f, "NotePadArrow").width, 0.0f) << "each pad shows its arrow";

    InputManager::Instance()->inputType = Source::MouseAndKeyboard;
    f.Step();
    EXPECT_EQ(Drawn(f, "NotePadLeft").width, 0.0f) << "the keys need no pads";
    InputManager::Instance()->inputType = Source::MobileTouch;
    f.Step();
    EXPECT_GT(Drawn(f, "NotePadLeft").width, 0.0f) << "back to touch, back the pads";

    f.game().GotoNextStage();  // note mode over: the stage-ready panel
    f.Step();
    EXPECT_EQ(Drawn(f, "NotePadLeft").width, 0.0f) << "after note mode, no pads";
}

// In the movement lesson a hand drags the resting stick from side to side for a touch player; it
// goes while a finger is down, for the keys, and once the lesson is passed.
TEST(TouchGuides, AHandShowsTheDragInTheMovementLesson) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(&prefs, ByTouch());
    wrtest::UiDriver ui{f.headless()};
    f.backend().buildRenderListEveryFrame = true;
    f.Step();
    EXPECT_EQ(Drawn(f, "DragHand").width, 0.0f) << "no hand on the menu";
    f.ui().StartGame();
    f.Step(2);
    ASSERT_EQ(TutorialManager::Instance()->State(), State::NORMAL_CONTROL);

    // Over one sway the fingertip goes to either side of the stick's middle.
    const float middle = ui.CenterOf("TouchAxis/StickBase").x;
    float least = 1e9f;
    float most = -1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        f.Step();
        const wr::Rect hand = Drawn(f, "DragHand");
        ASSERT_GT(hand.width, 0.0f) << "frame " << frame;
        const float tip = hand.x + hand.width * 0.41f;
        least = std::min(least, tip);
        most = std::max(most, tip);
    }
    const float base = ui.RectOf("TouchAxis/StickBase").width;
    EXPECT_LT(least, middle - base * 0.2f) << "the hand drags to the left";
    EXPECT_GT(most, middle + base * 0.2f) << "and to the right";

    const wr::Vec2 thumb = ui.CenterOf("TouchAxis/StickBase");
    f.backend().TouchDown(3, thumb);
    f.Step();
    EXPECT_EQ(Drawn(f, "DragHand").width, 0.0f) << "a finger on the screen needs no hand";
    f.backend().TouchUp(3, thumb);
    f.Step(2);
    EXPECT_GT(Drawn(f, "DragHand").width, 0.0f) << "the finger gone, the hand is back";

    InputManager::Instance()->inputType = Source::MouseAndKeyboard;
    f.Step();
    EXPECT_EQ(Drawn(f, "DragHand").width, 0.0f) << "the keys need no hand";
    // The lesson passed by the keys; a touch player after it sees no hand either.
    for (const wr::KeyCode key : {wr::KeyCode::D, wr::KeyCode::A}) {
        f.backend().PressKey(key);
        f.Step(30);
        f.backend().ReleaseKey(key);
        f.Step();
    }
    for (int i = 0; i < 300 && TutorialManager::Instance()->State() == State::NORMAL_CONTROL; ++i) {
        f.Step();
    }
    ASSERT_EQ(TutorialManager::Instance()->State(), State::NORMAL_GAME);
    InputManager::Instance()->inputType = Source::MobileTouch;
    f.Step();
    EXPECT_EQ(Drawn(f, "DragHand").width, 0.0f) << "the lesson is over";
}

// The faint stick waits at its rest point for a touch player only: a keys or controller player
// sees none in play, and it comes back when the player takes to the screen again.
TEST(TouchGuides, TheRestingStickShowsOnlyForATouchPlayer) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    GameFixture f(&prefs, ByTouch());
    f.backend().buildRenderListEveryFrame = true;
    f.Step();
    f.ui().StartGame();
    f.Step(2);
    ASSERT_GT(Drawn(f, "StickBase").width, 0.0f) << "touch: the stick waits faintly";
    for (const Source other : {Source::MouseAndKeyboard, Source::Controller}) {
        InputManager::Instance()->inputType = other;
        f.Step();
        EXPECT_EQ(Drawn(f, "StickBase").width, 0.0f)
            << "no resting stick for source " << static_cast<int>(other);
        InputManager::Instance()->inputType = Source::MobileTouch;
        f.Step();
        EXPECT_GT(Drawn(f, "StickBase").width, 0.0f) << "back for touch";
    }
}
