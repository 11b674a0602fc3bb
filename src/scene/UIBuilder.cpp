/*
 * Builds the whole interface in code. Build creates the UIManager first, then a touch canvas in
 * screen pixels and, sorted above it, a canvas scaled from 1280x720 that holds the screens. The
 * screen builders compose their widgets from a few helpers that all end in Node, and store
 * pointers to what must change later in the shared ui_, so they can run only once ui_ is set.
 * Objects are created active; those that must not show at first are collected in startHidden_ and
 * switched off by HideAtStart, which has to be called after Build. Presses travel the other way,
 * from a button's listener to a UIManager method.
 */
#include "scene/UIBuilder.h"

#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "data/LocalizationText.h"
#include "input/TouchAxis.h"
#include "input/TouchButton.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scene/SceneLayout.h"
#include "ui/FloatingTexts.h"
#include "ui/InputSourceText.h"
#include "ui/LatencyCalibration.h"
#include "ui/ListItemRecord.h"
#include "ui/MenuNavigator.h"
#include "ui/NoteModeButtonSizeFitter.h"
#include "ui/NoteTapPads.h"
#include "ui/PanelIntro.h"
#include "ui/PauseButtonImage.h"
#include "ui/ResumeCountdown.h"
#include "ui/SafeArea.h"
#include "ui/TutorialDragHand.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"
#include "ui/UIRecordPanel.h"

namespace {

using wr::Color;
using wr::Vec2;

// The art is drawn in its own colours: cream panels and orange buttons carry dark ink
// captions (9:1 and more), the HUD's see-through plates light ones. A button that cannot be
// used turns grey with a muted caption, still 3.9:1 on its face.
constexpr Color kInk{0.133f, 0.09f, 0.169f, 1.0f};
constexpr Color kInkMuted{0.365f, 0.345f, 0.408f, 1.0f};
constexpr Color kAccent{0.604f, 0.231f, 0.0f, 1.0f};
constexpr Color kWarning{0.651f, 0.118f, 0.165f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kArt{1.0f, 1.0f, 1.0f, 1.0f};
// Behind a panel the play field stays in sight, a little darker.
constexpr Color kDimmer{0.07f, 0.05f, 0.12f, 0.45f};
// The HUD's plates let what comes in under them show through.
constexpr Color kBackdrop{0.05f, 0.06f, 0.12f, 0.62f};
// A tan card for a switch's row on the cream panel.
constexpr Color kToggleFace{0.94f, 0.85f, 0.66f, 1.0f};
constexpr Color kIconDisabled{0.55f, 0.55f, 0.6f, 0.55f};
// Fully transparent, for images that exist to take presses and not to be seen: the tap areas, the
// stick area, the sliders and the main menu's root.
constexpr Color kHitArea{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Localized captions of the interface (the localization table).
enum Caption : int32_t {
    // The values are keys into the localization table, so they follow its numbering and not the
    // order here. None may be 0: Label, MakeButton and Panel read 0 as "no localized text".
    kStart = 10001,
    kTutorial = 10002,
    kRecords = 10003,
    kSettings = 10004,
    kCredits = 10005,
    kLoading = 10006,
    kPaused = 10007,
    kResume = 10008,
    kRestart = 10009,
    kMainMenu = 10010,
    kMusic = 10011,
    kEffects = 10012,
    kVibration = 10080,
    kLanguage = 10013,
    kEnglish = 10014,
    kKorean = 10015,
    kGameOver = 10016,
    kKeepGoing = 10017,
    kWatchVideo = 10019,
    kNotEnoughJelly = 10020,
    kGetReady = 10021,
    kTapToStart = 10022,
    kStartByKey = 10083,
    kStartByButton = 10084,
    kBestScores = 10023,
    kRank = 10024,
    kScore = 10025,
    kStage = 10026,
    kNewBest = 10028,
    kNewBestShort = 10063,
    kOk = 10029,
    kClose = 10030,
    kTiming = 10044,
    kTimingHelp = 10045,
    kExitTutorial = 10032,
    kMoveGuide = 10033,
    kMoveGuideTouch = 10081,
    kMoveGuideController = 10082,
    kCreditsText = 10035,
    kThanks = 10036,
    kThirdParty = 10064,
    kReducedMotion = 10065,
    kStageClear = 10066,
};

// Ten rows fill the record panel. Row tops start 172 below the box's top and step by 46, so the
// last one starts at 172 + 9 * 46 = 586 and ends at 628 of the box's 650. One more row would run
// out of the box.
constexpr int kRecordRows = 10;
// Pixels of the stick's base and handle on the touch layer.
constexpr float kStickBase = 180.0f;
constexpr float kStickHandle = 80.0f;
constexpr float kStickDeadZone = 0.15f;
// Between touches the stick waits faintly where a left thumb rests on a phone held sideways.
constexpr float kStickRestAlpha = 0.35f;
constexpr Vec2 kStickRestAnchor{0.2f, 0.35f};

// Every button calls the live UIManager, found when it is pressed.
std::function<void()> Call(void (UIManager::*operation)()) {
    // The lambda keeps just the member pointer, no UIManager pointer, so it does not depend on ui_
    // or on this builder outliving the button. The result of Instance() is dereferenced directly,
    // so a UIManager must exist by the time of the press.
    return [operation] { (UIManager::Instance()->*operation)(); };
}

}  // namespace

const std::vector<const char*>& UIBuilder::SpriteNames() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // literals in it stay valid for any caller.
    static const std::vector<const char*> names = {
        "ui_panel",       "ui_button",    "ui_button_pressed", "ui_button_disabled",
        "ui_focus",       "toggle_on",    "toggle_off",        "title_logo",
        "bg_sky",         "icon_jelly",   "icon_pause",        "icon_play",
        "icon_video",     "icon_close",   "icon_home",         "icon_retry",
        "icon_settings",  "icon_records", "icon_info",         "icon_music",
        "icon_music_off", "icon_sound",   "icon_sound_off",    "stick_base",
        "stick_knob",     "bar_back",     "bar_fill",          "Tutorial_Clear",
        "Tutorial_Note"};
    return names;
}

// One point serves as both anchors and as the pivot, so the position is the distance from that
// point of the parent to the same point of the box. The pause button, for example, uses anchor {1,
// 1} and position {-20, -16}: its top right corner lies 20 left of and 16 below the area's top
// right corner. The size is absolute, as the anchors do not spread.
UIBuilder::Box UIBuilder::At(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
}

// The anchors span the whole parent, so the size is a difference from the parent's size, and zero
// means exactly as large. Captions use the same rule with a negative width to leave margins.
UIBuilder::Box UIBuilder::Full() {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}};
}

// The root of all the helpers: each widget is an object with a RectTransform, to which Picture and
// Label add their graphic. Siblings are drawn in the order they are created, so the order of calls
// in the builders decides what covers what.
wr::SceneObject& UIBuilder::Node(wr::SceneObject* parent, const char* name, const Box& box) {
    wr::SceneObject& o = engine_.GetScene().CreateObject(name, parent);
    auto& rect = o.AddComponent<wr::RectTransform>();
    rect.anchorMin = box.anchorMin;
    rect.anchorMax = box.anchorMax;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
    return o;
}

// raycast decides whether the picture takes presses. Decorations inside a button, switch or slider
// pass false so that the press lands on the object that carries the control. A null sprite is
// replaced by an empty name before it is assigned.
wr::Image& UIBuilder::Picture(wr::SceneObject* parent, const char* name, const Box& box,
                              const char* sprite, Color color, bool raycast) {
    auto& image = Node(parent, name, box).AddComponent<wr::Image>();
    image.sprite = sprite != nullptr ? sprite : "";
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

// With index 0 the label gets no LocalizationText, which leaves its words to code: the score, the
// jelly count or the record cells. Use 0 for any label whose text is set at run time, so that two
// sources do not write to it.
wr::TextLabel& UIBuilder::Label(wr::SceneObject* parent, const char* name, const Box& box,
                                float fontSize, int32_t localizationIndex, Color color) {
    wr::SceneObject& o = Node(parent, name, box);
    auto& label = o.AddComponent<wr::TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    if (localizationIndex != 0) {
        o.AddComponent<LocalizationText>().LocalizationIndex = localizationIndex;
    }
    return label;
}

// The face picture and the Button share one object; icon and caption are its children. Each child
// is also entered in contents with its normal and its disabled colour, so that it turns grey
// together with the face. A graphic added to the button later has to be entered by the caller, or
// it keeps its colour.
wr::Button& UIBuilder::MakeButton(wr::SceneObject* parent, const char* name, const Box& box,
                                  int32_t captionIndex, std::function<void()> onClick,
                                  const char* icon, float fontSize) {
    wr::Image& face = Picture(parent, name, box, "ui_button", kArt, true);
    wr::SceneObject& o = face.Owner();
    auto& button = o.AddComponent<wr::Button>();
    button.targetGraphic = &face;
    button.normalSprite = "ui_button";
    button.pressedSprite = "ui_button_pressed";
    button.disabledSprite = "ui_button_disabled";
    // Heard before the press does its work, which may switch the effects off.
    button.onClick.AddListener(
        [] { SoundManager::Instance()->PlayOneShot(SoundManager::kClickClip, 1.0f); });
    // The popup's button passes nullptr here and gets no action of its own from this builder;
    // UIPopup receives the pointer to the button instead. The click sound is attached either way.
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    // The icon takes 56% of the height and the caption starts after it. For a 300x100 button: side
    // 56, icon from 14 to 70, textLeft 16 + 56 + 4 = 76, and a caption 300 - (76 + 16) = 208 wide
    // that ends 16 before the right edge. Without an icon the caption has 16 on both sides.
    const float side = box.size.y * 0.56f;
    float textLeft = 16.0f;
    // A wide button without a caption index also leads with its icon, since its caption is added
    // afterwards: the 420x110 jelly button passes as 420 > 165. The 96x96 close button does not,
    // as 96 < 144, and has its icon centred.
    if (icon != nullptr) {
        // An icon alone sits in the middle; beside a caption it leads on the left.
        const Box at =
            captionIndex != 0 || box.size.x > box.size.y * 1.5f
                ? Box{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {side, side}}
                : At({0.5f, 0.5f}, {}, {side, side});
        wr::Image& picture = Picture(&o, "Icon", at, icon, kWhite, false);
        button.contents.push_back({&picture, kWhite, kIconDisabled});
        textLeft += side + 4.0f;
    }
    if (captionIndex != 0) {
        wr::TextLabel& caption = Label(&o, "Caption",
                                       {{0.0f, 0.0f},
                                        {1.0f, 1.0f},
                                        {0.0f, 0.5f},
                                        {textLeft, 0.0f},
                                        {-(textLeft + 16.0f), 0.0f}},
                                       fontSize, captionIndex, kInk);
        caption.alignment = wr::RenderItem::Align::Center;
        button.contents.push_back({&caption, kInk, kInkMuted});
    }
    return button;
}

// Builds a row with the switch picture on the left and the caption beside it. The whole row takes
// the press, as the face has raycast on and the switch picture has it off, but the picture is the
// target graphic, so the tan face keeps its look when the state changes. Both icon names must be
// given for the picture form; with one missing the row falls back to the tick box.
wr::Toggle& UIBuilder::MakeToggle(wr::SceneObject* parent, const char* name, const Box& box,
                                  int32_t captionIndex, const char* onIcon, const char* offIcon) {
    wr::Image& face = Picture(parent, name, box, "", kToggleFace, true);
    wr::SceneObject& o = face.Owner();
    auto& toggle = o.AddComponent<wr::Toggle>();
    toggle.onClick.AddListener(
        [] { SoundManager::Instance()->PlayOneShot(SoundManager::kClickClip, 1.0f); });
    // A sound switch shows its own on and off pictures; a choice shows a tick box.
    const bool icons = onIcon != nullptr && offIcon != nullptr;
    // The two sizes shift the caption: it starts at 18 + 64 + 12 = 94 with icons and at 90 with a
    // tick box. In the 240 wide reduced motion row that leaves 240 - (90 + 12) = 138 for the
    // words, the tightest of the switches.
    const Vec2 switchSize = icons ? Vec2{64.0f, 64.0f} : Vec2{60.0f, 60.0f};
    // The picture starts as "off"; the stored setting is not read here, so whoever holds the
    // toggle has to bring it to the right state.
    toggle.targetGraphic = &Picture(
        &o, "Switch", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {18.0f, 0.0f}, switchSize},
        icons ? offIcon : "toggle_off", kWhite, false);
    toggle.onSprite = icons ? onIcon : "toggle_on";
    toggle.offSprite = icons ? offIcon : "toggle_off";
    const float textLeft = 18.0f + switchSize.x + 12.0f;
    Label(&o, "Caption",
          {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {textLeft, 0.0f}, {-(textLeft + 12.0f), 0.0f}},
          32.0f, captionIndex, kInk)
        .alignment = wr::RenderItem::Align::Left;
    return toggle;
}

// Makes two nested objects: a full-size dimmer that bears the panel's name, and the box in its
// middle. The box is returned, to be filled by the caller, while the dimmer goes out through
// panelObject, since showing or hiding it takes the box along. panelObject is written
// unconditionally and must not be null.
wr::SceneObject& UIBuilder::Panel(wr::SceneObject* parent, const char* name, Vec2 size,
                                  int32_t titleIndex, wr::SceneObject** panelObject) {
    // The dimmer takes every press around the box, so nothing behind a panel reacts.
    wr::SceneObject& dim = Picture(parent, name, Full(), "", kDimmer, true).Owner();
    wr::SceneObject& box =
        Picture(&dim, "Box", At({0.5f, 0.5f}, {}, size), "ui_panel", kArt, true).Owner();
    // The box and all on it are drawn as one picture while they stay the same.
    box.AddComponent<wr::DrawGroup>();
    // Index 0 leaves the title out, as the popup does. The title is 220 narrower than the box,
    // which keeps 110 free on each side of it.
    if (titleIndex != 0) {
        Label(&box, "Title", At({0.5f, 1.0f}, {0.0f, -24.0f}, {size.x - 220.0f, 72.0f}), 48.0f,
              titleIndex, kInk);
    }
    // The intro sits on the dimmer, the object that is switched on and off, and gets the dimmer's
    // resting alpha from kDimmer, so a change of that colour needs no second edit here.
    auto& intro = dim.AddComponent<PanelIntro>();
    intro.dimmer = dim.GetComponent<wr::Image>();
    intro.dimmerAlpha = kDimmer.a;
    intro.box = box.GetComponent<wr::RectTransform>();
    *panelObject = &dim;
    startHidden_.push_back(&dim);
    return box;
}

UIManager& UIBuilder::Build() {
    wr::Scene& scene = engine_.GetScene();
    // This comes before all else because the builders below write their pointers through ui_.
    ui_ = &scene.CreateObject("UIManager").AddComponent<UIManager>();
    // The interface goes wherever its manager goes: UIManager survives scene changes and holds
    // its widgets, so the event system and both canvases survive with it.
    wr::SceneObject& events = scene.CreateObject("EventSystem");
    events.AddComponent<wr::EventSystem>();
    events.MarkSurviveSceneChange();

    wr::SceneObject& touchCanvas = scene.CreateObject("TouchCanvas");
    touchCanvas.MarkSurviveSceneChange();
    // The touch canvas sorts at 0 and the interface at 10, so HUD buttons and panels lie over the
    // tap areas and the stick, which cover the screen. With the order reversed, the touch layer
    // would lie over the buttons.
    touchCanvas.AddComponent<wr::Canvas>().sortOrder = 0;
    BuildTouchLayer(touchCanvas);

    wr::SceneObject& uiCanvas = scene.CreateObject("UICanvas");
    uiCanvas.MarkSurviveSceneChange();
    auto& canvas = uiCanvas.AddComponent<wr::Canvas>();
    canvas.scaleMode = wr::Canvas::ScaleMode::ScaleWithScreenSize;
    // Sizes and positions on this canvas are in units of a 1280x720 screen. The touch canvas sets
    // no scale mode, so the numbers in BuildTouchLayer must not be mixed with these.
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortOrder = 10;
    wr::SceneObject& area = Node(&uiCanvas, "SafeArea", Full());
    area.AddComponent<SafeArea>();

    // Hierarchy order is drawing order: later screens lie on top.
    BuildNotePads(area);
    BuildHud(area);
    BuildReadyPanel(area);
    BuildMainMenu(area);
    BuildGameOver(area);
    BuildPausePanels(area);
    BuildSettings(area);
    BuildRecords(area);
    BuildCredits(area);
    BuildPopup(area);
    // This has to follow the builders of the screens, since it copies their pointers out of ui_
    // and dereferences uiPopup and uiRecordPanel. A screen built after it would be missing from
    // the navigation and would cover the focus ring.
    BuildFocus(area);
    BuildLoading(area);
    return *ui_;
}

// Switches off the objects the builders listed; until then all of them are active. What is not
// listed stays on: the loading panel, the two tap areas, the note pads, and the holders of the
// floating texts and of the countdown. The list is not cleared, so it keeps pointing at the same
// objects.
void UIBuilder::HideAtStart() {
    for (wr::SceneObject* o : startHidden_) {
        o->SetActive(false);
    }
}

// Note mode's two tap pads, faint, low in each half of the screen where a thumb taps; under the
// HUD and every panel. Drawn only while note mode runs for a touch player (NoteTapPads).
void UIBuilder::BuildNotePads(wr::SceneObject& area) {
    constexpr Color kPad{1.0f, 1.0f, 1.0f, 0.3f};
    constexpr Color kArrow{1.0f, 1.0f, 1.0f, 0.6f};
    wr::SceneObject& pads = Node(&area, "NoteTapPads", Full());
    auto& show = pads.AddComponent<NoteTapPads>();
    wr::SceneObject* made[2] = {};
    const char* names[2] = {"NotePadLeft", "NotePadRight"};
    const char* arrows[2] = {"note_left", "note_right"};
    for (int i = 0; i < 2; ++i) {
        // On a 16:9 view these shares match the note columns in the world: SceneLayout puts them
        // at 4.44 either side of 0 in a view that reaches to 8.89, which is a quarter and three
        // quarters of the width.
        const float x = i == 0 ? 0.25f : 0.75f;
        // The pads only show where to tap and do not take the press themselves, so it reaches the
        // tap areas on the touch canvas below.
        wr::Image& pad = Picture(
            &pads, names[i], {{x, 0.0f}, {x, 0.0f}, {0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 150.0f}},
            "ui_panel", kPad, false);
        Picture(&pad.Owner(), "NotePadArrow", At({0.5f, 0.5f}, {}, {96.0f, 96.0f}), arrows[i],
                kArrow, false);
        made[i] = &pad.Owner();
    }
    show.left = made[0];
    show.right = made[1];
}

// Screen pixels: the stick is placed under the finger, and each tap area is half the screen.
void UIBuilder::BuildTouchLayer(wr::SceneObject& canvas) {
    wr::SceneObject& buttons = Node(&canvas, "TouchButtons", Full());
    auto& fitter = buttons.AddComponent<NoteModeButtonSizeFitter>();
    // Anchored to the left edge over the full height, with a fixed width of 640 pixels, which is
    // half of a screen 1280 wide. The right one mirrors it. NoteModeButtonSizeFitter gets both
    // rects, so they must be the ones that carry the TouchButtons.
    wr::SceneObject& left =
        Picture(&buttons, "NoteButtonLeft",
                {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {640.0f, 0.0f}}, "", kHitArea, true)
            .Owner();
    left.AddComponent<TouchButton>().buttonCode = TouchInput::TouchButtonCode::LEFT_BTN;
    wr::SceneObject& right =
        Picture(&buttons, "NoteButtonRight",
                {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {}, {640.0f, 0.0f}}, "", kHitArea, true)
            .Owner();
    right.AddComponent<TouchButton>().buttonCode = TouchInput::TouchButtonCode::RIGHT_BTN;
    fitter.left = left.GetComponent<wr::RectTransform>();
    fitter.right = right.GetComponent<wr::RectTransform>();
    ui_->TouchButtonObject = &buttons;

    // Above the tap areas: in play the stick takes every press; note mode hides it.
    wr::SceneObject& stickArea = Picture(&canvas, "TouchAxis", Full(), "", kHitArea, true).Owner();
    auto& stick = stickArea.AddComponent<TouchAxis>();
    // Base and handle leave presses to the full-screen area behind them, where TouchAxis sits. The
    // handle is a child of the base and so moves along with it.
    wr::Image& base =
        Picture(&stickArea, "StickBase", At({0.5f, 0.5f}, {}, {kStickBase, kStickBase}),
                "stick_base", kWhite, false);
    wr::Image& handle =
        Picture(&base.Owner(), "StickHandle", At({0.5f, 0.5f}, {}, {kStickHandle, kStickHandle}),
                "stick_knob", kWhite, false);
    // The movement lesson's hand, dragging the resting stick for a touch player.
    wr::Image& hand = Picture(&base.Owner(), "DragHand",
                              {{0.5f, 0.5f},
                               {0.5f, 0.5f},
                               {0.41f, 0.94f},
                               {0.0f, -8.0f},
                               {kStickHandle * 1.4f, kStickHandle * 1.4f}},
                              "hand_drag", kWhite, false);
    // The hand's pivot at {0.41, 0.94} puts a point near the top of its picture, not its middle, 8
    // below the base's centre. The hand is 80 * 1.4 = 112 pixels in size and sway comes to 180 *
    // 0.32 = 57.6, so both follow if the stick is resized.
    auto& drag = hand.Owner().AddComponent<TutorialDragHand>();
    drag.hand = &hand;
    drag.sway = kStickBase * 0.32f;
    stick.bg = &base;
    stick.center = &handle;
    stick.deadZone = kStickDeadZone;
    stick.restAlpha = kStickRestAlpha;
    stick.restAnchor = kStickRestAnchor;
    ui_->TouchAxisObject = &stickArea;
    startHidden_.push_back(&stickArea);
}

void UIBuilder::BuildHud(wr::SceneObject& area) {
    // The plate is the label's own backdrop and not a picture behind it, so hiding the label's
    // object removes both. Returning the label lets the call wrap Label directly.
    auto plate = [](wr::TextLabel& label) -> wr::TextLabel& {
        label.backdropSprite = "ui_panel";
        label.backdropColor = kBackdrop;
        return label;
    };
    wr::TextLabel& score = plate(
        Label(&area, "ScoreText", At({0.0f, 1.0f}, {24.0f, -20.0f}, {340.0f, 72.0f}), 38.0f, 0));
    score.SetText("SCORE 0");
    ui_->scoreUI = &score;
    wr::TextLabel& stage = plate(
        Label(&area, "StageText", At({0.5f, 1.0f}, {0.0f, -20.0f}, {280.0f, 72.0f}), 38.0f, 0));
    stage.SetText("STAGE 1");
    ui_->stageUI = &stage;

    // The counter's right edge is 144 in from the area's edge because the pause button takes 20 +
    // 104 = 124 there, which leaves a gap of 20. Widening the button means moving the counter.
    wr::SceneObject& jelly =
        Picture(&area, "JellyCounter", At({1.0f, 1.0f}, {-144.0f, -20.0f}, {220.0f, 72.0f}),
                "ui_panel", kBackdrop, false)
            .Owner();
    Picture(&jelly, "JellyIcon",
            {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {52.0f, 52.0f}}, "icon_jelly",
            kWhite, false);
    // The count starts 12 after the icon, which spans 12 to 64, and is 220 - 88 = 132 wide, so it
    // ends 12 before the plate's right edge.
    wr::TextLabel& count =
        Label(&jelly, "JellyText",
              {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {76.0f, 0.0f}, {-88.0f, 0.0f}}, 38.0f, 0);
    count.SetText("0");
    ui_->jellyUI = &count;
    ui_->jellyUIObject = &jelly;

    // Made without a caption or an icon, because the icon has to change between pause and play:
    // PauseButtonImage needs a picture of its own, and MakeButton does not hand out the one it
    // makes. This icon is therefore not in the button's contents.
    wr::Button& pause =
        MakeButton(&area, "PauseButton", At({1.0f, 1.0f}, {-20.0f, -16.0f}, {104.0f, 104.0f}), 0,
                   Call(&UIManager::PauseGame));
    wr::Image& icon = Picture(&pause.Owner(), "PauseIcon", At({0.5f, 0.5f}, {}, {60.0f, 60.0f}),
                              "icon_pause", kWhite, false);
    auto& images = icon.Owner().AddComponent<PauseButtonImage>();
    images.pauseImage = "icon_pause";
    images.playImage = "icon_play";
    ui_->pauseButtonImage = &images;
    // The pointer is to the whole button and not to the icon in it, so switching this object off
    // removes the button.
    ui_->PauseIconObject = &pause.Owner();

    wr::TextLabel& best =
        plate(Label(&area, "BestScoreText", At({0.5f, 1.0f}, {0.0f, -104.0f}, {560.0f, 68.0f}),
                    40.0f, kNewBest, kGold));
    ui_->bestScoreText = &best;

    wr::TextLabel& guide =
        plate(Label(&area, "TutorialMovementGuide",
                    At({0.5f, 1.0f}, {0.0f, -120.0f}, {980.0f, 72.0f}), 32.0f, kMoveGuide));
    ui_->tutorialMovementObject = &guide.Owner();
    // The label starts with the keyboard wording given to Label; InputSourceText on the same
    // object holds the index for each of the three kinds of input. The start line of the ready
    // panel is set up the same way.
    auto& guideWords = guide.Owner().AddComponent<InputSourceText>();
    guideWords.touch = kMoveGuideTouch;
    guideWords.keys = kMoveGuide;
    guideWords.controller = kMoveGuideController;

    // The gains that pop and fly over the field, above the HUD and under every panel.
    wr::SceneObject& floating = Node(&area, "FloatingTexts", Full());
    auto& texts = floating.AddComponent<FloatingTexts>();
    texts.area = floating.GetComponent<wr::RectTransform>();
    // All the labels are made up front, one for each slot, and hidden one by one, while their
    // holder with FloatingTexts stays active. Anchors at the lower left with a centred pivot mean
    // that a label's position is where its centre lies, measured from the area's lower left
    // corner.
    for (std::size_t i = 0; i < FloatingTexts::kSlots; ++i) {
        wr::TextLabel& label = Label(
            &floating, "Gain", {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {}, {160.0f, 56.0f}},
            36.0f, 0, kWhite);
        label.alignment = wr::RenderItem::Align::Center;
        label.backdropSprite = "ui_panel";
        label.backdropColor = kBackdrop;
        texts.labels[i] = &label;
        startHidden_.push_back(&label.Owner());
    }
    ui_->floatingTexts = &texts;
    // This is a point in the world and not on the canvas: the middle of the field at the height of
    // the judging zone, y = -1.6.
    ui_->jellyGainFrom = {0.0f, SceneLayout::kJudgeZoneY};

    // The 3-2-1 after a revive or a resume, over the middle of the field.
    wr::SceneObject& countdown = Node(&area, "Countdown", Full());
    // The component sits on the holder and only the number is hidden at the start, so
    // ResumeCountdown stays active while nothing shows. The label takes its font size from the
    // component, which keeps the two in agreement.
    auto& count321 = countdown.AddComponent<ResumeCountdown>();
    wr::TextLabel& digit =
        plate(Label(&countdown, "CountdownNumber",
                    At({0.5f, 0.5f}, {0.0f, 40.0f}, {220.0f, 220.0f}), count321.fontSize, 0));
    digit.alignment = wr::RenderItem::Align::Center;
    count321.number = &digit;
    ui_->countdown = &count321;
    startHidden_.push_back(&digit.Owner());

    // The HUD's pieces hang directly on the area without a common parent, so each has to be listed
    // by itself. A new piece that is left out here would show from the first frame.
    startHidden_.insert(startHidden_.end(), {&score.Owner(), &stage.Owner(), &jelly, &pause.Owner(),
                                             &best.Owner(), &guide.Owner()});
}

void UIBuilder::BuildReadyPanel(wr::SceneObject& area) {
    // The root is a bare node without an image: unlike the boxes made by Panel it neither dims the
    // field nor takes presses itself.
    wr::SceneObject& panel = Node(&area, "ReadyPanel", Full());
    auto plate = [](wr::TextLabel& label) {
        label.backdropSprite = "ui_panel";
        label.backdropColor = kBackdrop;
    };
    // The panel comes only after a stage's note mode: a banner for the stage just cleared.
    Picture(&panel, "ClearBurst", At({0.5f, 0.5f}, {0.0f, 215.0f}, {280.0f, 140.0f}), "hit_effect",
            kArt, false);
    // Shares its centre with the burst made just before it, so it covers the burst's middle: 140
    // high against 76, the burst shows 32 above and 32 below the banner.
    wr::TextLabel& cleared =
        Label(&panel, "StageClear", At({0.5f, 0.5f}, {0.0f, 215.0f}, {440.0f, 76.0f}), 44.0f,
              kStageClear, kInk);
    cleared.backdropSprite = "ui_button";
    cleared.backdropColor = kArt;
    plate(Label(&panel, "GetReady", At({0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 76.0f}), 44.0f,
                kGetReady));
    // Wide enough for the longest stage name after the number.
    wr::TextLabel& stage = Label(&panel, "ReadyStageText",
                                 At({0.5f, 0.5f}, {0.0f, 20.0f}, {860.0f, 110.0f}), 48.0f, 0);
    plate(stage);
    ui_->readyUI = &stage;
    wr::TextLabel& tapToStart =
        Label(&panel, "TapToStart", At({0.5f, 0.5f}, {0.0f, -84.0f}, {860.0f, 64.0f}), 34.0f,
              kTapToStart);
    plate(tapToStart);
    auto& startWords = tapToStart.Owner().AddComponent<InputSourceText>();
    startWords.touch = kTapToStart;
    startWords.keys = kStartByKey;
    startWords.controller = kStartByButton;
    ui_->readyPanelObject = &panel;
    startHidden_.push_back(&panel);
}

// The menu lies on the play field itself: the logo above a compact box of buttons, the cat
// idling below it in full colour.
void UIBuilder::BuildMainMenu(wr::SceneObject& area) {
    // The root is invisible but takes presses, so a tap beside the buttons does not fall through
    // to what lies under the menu.
    wr::SceneObject& menu = Picture(&area, "MainMenu", Full(), "", kHitArea, true).Owner();
    Picture(&menu, "Logo", At({0.5f, 1.0f}, {0.0f, -8.0f}, {520.0f, 183.0f}), "title_logo", kArt,
            false);
    const float y = 12.0f;  // the box's centre, above the middle of the area
    // On an area 720 high the logo ends 169 above the middle and the box, centred at 12 and 290
    // high, starts at 157. The button rows are placed from the same y, so changing it moves the
    // box and its buttons together, towards the logo if it grows.
    wr::Image& box = Picture(&menu, "Box", At({0.5f, 0.5f}, {0.0f, y}, {800.0f, 290.0f}),
                             "ui_panel", kArt, true);
    // The box and its buttons are drawn as one picture while they stay the same, and the menu
    // fades in as one when it comes on (rising a little, unless motion is reduced).
    auto& group = menu.AddComponent<wr::DrawGroup>();
    // The buttons are children of the menu and not of the box, so the group has to sit on the
    // menu; the region gives it the box's rect, which encloses all five buttons and leaves the
    // logo out.
    group.region = box.Owner().GetComponent<wr::RectTransform>();
    auto& intro = menu.AddComponent<PanelIntro>();
    intro.group = &group;
    intro.box = menu.GetComponent<wr::RectTransform>();
    MakeButton(&menu, "StartButton", At({0.5f, 0.5f}, {-165.0f, y + 62.0f}, {300.0f, 104.0f}),
               kStart, Call(&UIManager::StartGame), "icon_play");
    MakeButton(&menu, "TutorialButton", At({0.5f, 0.5f}, {165.0f, y + 62.0f}, {300.0f, 104.0f}),
               kTutorial, Call(&UIManager::StartTutorial));
    const Vec2 small{230.0f, 92.0f};
    // Three buttons 230 wide at a distance of 245 leave 15 between them and reach 360 to each
    // side, inside the box's 400.
    MakeButton(&menu, "RecordsButton", At({0.5f, 0.5f}, {-245.0f, y - 68.0f}, small), kRecords,
               Call(&UIManager::OpenRecordPanel), "icon_records", 26.0f);
    MakeButton(&menu, "CreditsButton", At({0.5f, 0.5f}, {0.0f, y - 68.0f}, small), kCredits,
               Call(&UIManager::OpenCreditPanel), "icon_info", 26.0f);
    MakeButton(&menu, "SettingsButton", At({0.5f, 0.5f}, {245.0f, y - 68.0f}, small), kSettings,
               Call(&UIManager::SettingGame), "icon_settings", 26.0f);
    ui_->mainMenuObject = &menu;
    startHidden_.push_back(&menu);
}

// The card after the beat of the death: the run's score and the best over the revive choices,
// the banner with its burst when the run set a new best.
void UIBuilder::BuildGameOver(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "GameOverPanel", {960.0f, 620.0f}, kGameOver, &panel);
    ui_->gameOverScoreText =
        &Label(&box, "RunScore", At({0.5f, 0.5f}, {0.0f, 168.0f}, {560.0f, 64.0f}), 46.0f, 0, kInk);
    ui_->gameOverBestText = &Label(
        &box, "RunBest", At({0.5f, 0.5f}, {0.0f, 116.0f}, {560.0f, 44.0f}), 30.0f, 0, kAccent);
    wr::SceneObject& banner =
        Node(&box, "NewBest", At({0.5f, 0.5f}, {330.0f, 150.0f}, {230.0f, 70.0f}));
    // The burst starts with alpha 0, so showing the banner alone does not show it; its picture is
    // handed to UIManager for that.
    ui_->newBestBurst = &Picture(&banner, "Burst", At({0.5f, 0.5f}, {}, {300.0f, 150.0f}),
                                 "hit_effect", {1.0f, 1.0f, 1.0f, 0.0f}, false);
    wr::TextLabel& newBest = Label(&banner, "Banner", Full(), 28.0f, kNewBestShort, kInk);
    newBest.backdropSprite = "ui_button";
    newBest.backdropColor = kArt;
    newBest.alignment = wr::RenderItem::Align::Center;
    ui_->newBestObject = &banner;
    Label(&box, "KeepGoing", At({0.5f, 0.5f}, {0.0f, 58.0f}, {800.0f, 48.0f}), 30.0f, kKeepGoing,
          kInk);

    wr::Button& jelly =
        MakeButton(&box, "JellyRetryButton", At({0.5f, 0.5f}, {-230.0f, -30.0f}, {420.0f, 110.0f}),
                   0, Call(&UIManager::RestartGame_Jelly), "icon_jelly");
    // The price caption is a format filled at each game over, not a fixed caption.
    ui_->requiredJellyText = &Label(
        &jelly.Owner(), "Caption",
        {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {90.0f, 0.0f}, {-106.0f, 0.0f}}, 32.0f, 0, kInk);
    // The caption was made here and not by MakeButton, so it is entered by hand; otherwise the
    // price would stay in full ink on a greyed button.
    jelly.contents.push_back({ui_->requiredJellyText, kInk, kInkMuted});
    ui_->jellyRetryButton = &jelly;
    ui_->jellyRetryRect = jelly.Owner().GetComponent<wr::RectTransform>();

    wr::Button& ads =
        MakeButton(&box, "AdsRetryButton", At({0.5f, 0.5f}, {230.0f, -30.0f}, {420.0f, 110.0f}),
                   kWatchVideo, Call(&UIManager::RestartGame_Ads), "icon_video", 28.0f);
    ui_->adsRetryObject = &ads.Owner();
    // Repeats the distance from the middle at which the two revive buttons stand, 230 to either
    // side. It has to change together with their positions and with that of the notice under the
    // jelly button.
    ui_->reviveSideX = 230.0f;

    // Stands right under the jelly button, which ends at -30 - 55 = -85, while the notice starts
    // at -112 + 22 = -90.
    wr::TextLabel& notice =
        Label(&box, "NotEnoughJelly", At({0.5f, 0.5f}, {-230.0f, -112.0f}, {420.0f, 44.0f}), 28.0f,
              kNotEnoughJelly, kWarning);
    ui_->notEnoughJellyObject = &notice.Owner();
    ui_->notEnoughJellyRect = notice.Owner().GetComponent<wr::RectTransform>();

    MakeButton(&box, "RestartButton", At({0.5f, 0.5f}, {-170.0f, -212.0f}, {300.0f, 100.0f}),
               kRestart, Call(&UIManager::RestartGame), "icon_retry");
    MakeButton(&box, "QuitButton", At({0.5f, 0.5f}, {170.0f, -212.0f}, {300.0f, 100.0f}), kMainMenu,
               Call(&UIManager::QuitGame), "icon_home");
    ui_->gameoverObject = panel;

    // Over the play field and the HUD for the beat of the death; it never takes a press.
    wr::Image& flash = Picture(&area, "Flash", Full(), "", {1.0f, 1.0f, 1.0f, 0.0f}, false);
    // Made after the game over panel and before the pause panels, so it covers the first and lies
    // under the others.
    ui_->flashImage = &flash;
    startHidden_.push_back(&flash.Owner());
}

void UIBuilder::BuildPausePanels(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "PausePanel", {760.0f, 520.0f}, kPaused, &panel);
    // Resume calls the same PauseGame as the button in the HUD, so that one operation serves both
    // to pause and to go on.
    MakeButton(&box, "ResumeButton", At({0.5f, 0.5f}, {-170.0f, 50.0f}, {300.0f, 100.0f}), kResume,
               Call(&UIManager::PauseGame), "icon_play");
    MakeButton(&box, "RestartButton", At({0.5f, 0.5f}, {170.0f, 50.0f}, {300.0f, 100.0f}), kRestart,
               Call(&UIManager::RestartGame), "icon_retry");
    MakeButton(&box, "SettingsButton", At({0.5f, 0.5f}, {-170.0f, -90.0f}, {300.0f, 100.0f}),
               kSettings, Call(&UIManager::SettingGame), "icon_settings");
    MakeButton(&box, "QuitButton", At({0.5f, 0.5f}, {170.0f, -90.0f}, {300.0f, 100.0f}), kMainMenu,
               Call(&UIManager::QuitGame), "icon_home");
    ui_->PausePanelObject = panel;

    wr::SceneObject* tutorialPanel = nullptr;
    // The tutorial has a panel of its own because its operations differ: it resumes through
    // PauseGame_Tutorial, leaves through ExitTutorial, and offers no restart.
    wr::SceneObject& tutorialBox =
        Panel(&area, "TutorialPausePanel", {760.0f, 520.0f}, kPaused, &tutorialPanel);
    MakeButton(&tutorialBox, "ResumeButton", At({0.5f, 0.5f}, {-170.0f, 50.0f}, {300.0f, 100.0f}),
               kResume, Call(&UIManager::PauseGame_Tutorial), "icon_play");
    MakeButton(&tutorialBox, "SettingsButton", At({0.5f, 0.5f}, {170.0f, 50.0f}, {300.0f, 100.0f}),
               kSettings, Call(&UIManager::SettingGame), "icon_settings");
    MakeButton(&tutorialBox, "ExitTutorialButton",
               At({0.5f, 0.5f}, {0.0f, -90.0f}, {400.0f, 100.0f}), kExitTutorial,
               Call(&UIManager::ExitTutorial), "icon_home");
    ui_->TutorialPausePanelObject = tutorialPanel;
}

void UIBuilder::BuildSettings(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "SettingsPanel", {840.0f, 660.0f}, kSettings, &panel);
    const Vec2 size{360.0f, 92.0f};
    ui_->bgmToggle = &MakeToggle(&box, "MusicToggle", At({0.5f, 0.5f}, {-190.0f, 170.0f}, size),
                                 kMusic, "icon_music", "icon_music_off");
    ui_->soundToggle = &MakeToggle(&box, "EffectsToggle", At({0.5f, 0.5f}, {190.0f, 170.0f}, size),
                                   kEffects, "icon_sound", "icon_sound_off");
    // Each switch's volume under it.
    ui_->bgmVolumeSlider =
        &MakeSlider(&box, "MusicVolume", At({0.5f, 0.5f}, {-190.0f, 88.0f}, {340.0f, 56.0f}));
    ui_->soundVolumeSlider =
        &MakeSlider(&box, "EffectsVolume", At({0.5f, 0.5f}, {190.0f, 88.0f}, {340.0f, 56.0f}));
    Label(&box, "LanguageLabel", At({0.5f, 0.5f}, {0.0f, 20.0f}, {720.0f, 56.0f}), 34.0f, kLanguage,
          kInk);
    wr::Toggle& english =
        MakeToggle(&box, "EnglishToggle", At({0.5f, 0.5f}, {-190.0f, -72.0f}, size), kEnglish);
    wr::Toggle& korean =
        MakeToggle(&box, "KoreanToggle", At({0.5f, 0.5f}, {190.0f, -72.0f}, size), kKorean);
    // Each language switch lists the other as its group, so the link holds from both sides. It can
    // be made only after both exist.
    english.group = {&korean};
    korean.group = {&english};
    ui_->eng_LanToggle = &english;
    ui_->kor_LanToggle = &korean;
    // The bottom row: two switches and the way out.
    ui_->reducedMotionToggle =
        &MakeToggle(&box, "ReducedMotionToggle",
                    At({0.5f, 0.5f}, {-248.0f, -200.0f}, {240.0f, 92.0f}), kReducedMotion);
    // The bottom row is packed by hand: reduced motion spans -368 to -128, vibration -118 to 152
    // and the close button 162 to 352, with 10 between neighbours. A wider switch needs the others
    // moved.
    ui_->vibrationToggle = &MakeToggle(
        &box, "VibrationToggle", At({0.5f, 0.5f}, {17.0f, -200.0f}, {270.0f, 92.0f}), kVibration);
    // The timing calibration opens from the panel's corner.
    MakeButton(&box, "CalibrateButton", At({1.0f, 1.0f}, {-16.0f, -16.0f}, {96.0f, 96.0f}), 0,
               Call(&UIManager::OpenCalibration), "icon_music");
    MakeButton(&box, "CloseButton", At({0.5f, 0.5f}, {257.0f, -200.0f}, {190.0f, 92.0f}), kClose,
               Call(&UIManager::ClosePanel), "icon_close");
    ui_->SettingObject = panel;
    // Called from here so that the calibration panel directly follows the settings in the
    // hierarchy and is drawn over them, as it is opened from a button on them.
    BuildCalibration(area);
}

// Above the settings: tap along with the click track; the result shows as it comes.
void UIBuilder::BuildCalibration(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "CalibrationPanel", {840.0f, 560.0f}, kTiming, &panel);
    // Sits on the panel's outer object, so it is switched on and off with the panel.
    auto& calibration = panel->AddComponent<LatencyCalibration>();
    Label(&box, "CalibrationHelp", At({0.5f, 0.5f}, {0.0f, 90.0f}, {760.0f, 110.0f}), 30.0f,
          kTimingHelp, kInk);
    calibration.resultText =
        &Label(&box, "CalibrationResult", At({0.5f, 0.5f}, {0.0f, -40.0f}, {760.0f, 110.0f}), 32.0f,
               0, kAccent);
    MakeButton(&box, "CloseButton", At({0.5f, 0.5f}, {0.0f, -190.0f}, {300.0f, 100.0f}), kClose,
               Call(&UIManager::ClosePanel), "icon_close");
    ui_->calibrationPanelObject = panel;
}

// A volume: a tall invisible area to press and drag along, the trough and its fill inside.
wr::Slider& UIBuilder::MakeSlider(wr::SceneObject* parent, const char* name, const Box& box) {
    // The press area is the slider's whole box, 56 high in the settings, around a trough of 28.
    // The Slider is on this outer object, and trough and fill ignore presses, so a finger slightly
    // off the bar still moves it.
    wr::SceneObject& o = Picture(parent, name, box, "", kHitArea, true).Owner();
    wr::SceneObject& trough =
        Picture(&o, "Trough", {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {}, {0.0f, 28.0f}},
                "bar_back", kArt, false)
            .Owner();
    // The fill is pinned to the trough's left edge with no width of its own; the slider gets its
    // rect as fillRect to show the value.
    wr::Image& fill = Picture(&trough, "Fill", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {}},
                              "bar_fill", kArt, false);
    auto& slider = o.AddComponent<wr::Slider>();
    slider.fillRect = fill.Owner().GetComponent<wr::RectTransform>();
    return slider;
}

void UIBuilder::BuildRecords(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "RecordPanel", {880.0f, 650.0f}, kBestScores, &panel);
    MakeButton(&box, "CloseButton", At({1.0f, 1.0f}, {-16.0f, -16.0f}, {96.0f, 96.0f}), 0,
               Call(&UIManager::ClosePanel), "icon_close");
    // Headers and rows share these offsets. Headers are measured from the box's centre line and
    // cells from the row's, and the two coincide as each row is centred in the box, so one change
    // moves a whole column.
    const float columns[] = {-270.0f, 0.0f, 270.0f};
    const Vec2 cell{240.0f, 40.0f};
    const int32_t headers[] = {kRank, kScore, kStage};
    for (int c = 0; c < 3; ++c) {
        Label(&box, "Header", At({0.5f, 1.0f}, {columns[c], -124.0f}, cell), 28.0f, headers[c],
              kAccent);
    }
    auto& records = panel->AddComponent<UIRecordPanel>();
    for (int r = 0; r < kRecordRows; ++r) {
        const std::string name = "Record" + std::to_string(r + 1);
        wr::SceneObject& row = Node(
            &box, name.c_str(),
            At({0.5f, 1.0f}, {0.0f, -172.0f - 46.0f * static_cast<float>(r)}, {800.0f, 42.0f}));
        auto& item = row.AddComponent<ListItemRecord>();
        item.recordNumberText =
            &Label(&row, "Rank", At({0.5f, 0.5f}, {columns[0], 0.0f}, cell), 28.0f, 0, kInk);
        item.recordValueText =
            &Label(&row, "Score", At({0.5f, 0.5f}, {columns[1], 0.0f}, cell), 28.0f, 0, kInk);
        item.stageText =
            &Label(&row, "Stage", At({0.5f, 0.5f}, {columns[2], 0.0f}, cell), 28.0f, 0, kInk);
        // Appended from the top down, so the position in the list is the row's place on the panel.
        records.listRecordItem.push_back(&item);
    }
    // UIManager gets the component and not the panel object; BuildFocus reaches the object through
    // Owner(). The popup is handled the same way.
    ui_->uiRecordPanel = &records;
}

// Who made what, and the parts the game is built on with their licences (the texts ship in the
// THIRD-PARTY file).
void UIBuilder::BuildCredits(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "CreditPanel", {1040.0f, 640.0f}, kCredits, &panel);
    // The texts are stacked with little room to spare: the credits end at 90 above the middle, the
    // licences run from 84 to -96, the thanks from -115 to -165, and the button starts at -192.
    // Longer texts need the heights and positions adjusted together.
    Label(&box, "CreditsText", At({0.5f, 0.5f}, {0.0f, 150.0f}, {960.0f, 120.0f}), 26.0f,
          kCreditsText, kInk);
    Label(&box, "ThirdParty", At({0.5f, 0.5f}, {0.0f, -6.0f}, {960.0f, 180.0f}), 24.0f, kThirdParty,
          kInk);
    Label(&box, "Thanks", At({0.5f, 0.5f}, {0.0f, -140.0f}, {720.0f, 50.0f}), 28.0f, kThanks,
          kAccent);
    MakeButton(&box, "CloseButton", At({0.5f, 0.5f}, {0.0f, -240.0f}, {300.0f, 96.0f}), kClose,
               Call(&UIManager::ClosePanel), "icon_close");
    ui_->creditPanelObject = panel;
}

void UIBuilder::BuildPopup(wr::SceneObject& area) {
    wr::SceneObject* panel = nullptr;
    wr::SceneObject& box = Panel(&area, "Popup", {880.0f, 620.0f}, 0, &panel);
    auto& popup = panel->AddComponent<UIPopup>();
    popup.image = &Picture(&box, "PopupImage", At({0.5f, 0.5f}, {0.0f, 160.0f}, {360.0f, 220.0f}),
                           "Tutorial_Clear", kWhite, false);
    popup.text = &Label(&box, "PopupText", At({0.5f, 0.5f}, {0.0f, -40.0f}, {800.0f, 160.0f}),
                        32.0f, 0, kInk);
    popup.button = &MakeButton(&box, "PopupButton",
                               At({0.5f, 0.5f}, {0.0f, -220.0f}, {300.0f, 100.0f}), kOk, nullptr);
    // Both names are also in SpriteNames; a picture added here belongs there as well.
    popup.sprites = {"Tutorial_Clear", "Tutorial_Note"};
    // A text alone takes the picture's room and sits in the middle.
    popup.textUnderPicture = {0.0f, -40.0f};
    // This pair repeats the box PopupText was built with, so that returning to a picture restores
    // the first layout. Alone, the text spans 240 down to -140, over the picture's place but still
    // above the button, which starts at -170.
    popup.textUnderPictureSize = {800.0f, 160.0f};
    popup.textAlone = {0.0f, 50.0f};
    popup.textAloneSize = {800.0f, 380.0f};
    ui_->uiPopup = &popup;
}

// The focus of keys and controller: a gold band in the art's ink outline laid round the
// focused button of the topmost screen, above every screen but the loading panel.
void UIBuilder::BuildFocus(wr::SceneObject& area) {
    auto& navigator = area.AddComponent<MenuNavigator>();
    // Listed from the topmost screen down, since the focus belongs to the first one that shows. A
    // new screen has to be entered at the place that fits its drawing order, and its pointer must
    // be set before this runs.
    navigator.screens = {&ui_->uiPopup->Owner(),       ui_->creditPanelObject,
                         &ui_->uiRecordPanel->Owner(), ui_->calibrationPanelObject,
                         ui_->SettingObject,           ui_->TutorialPausePanelObject,
                         ui_->PausePanelObject,        ui_->gameoverObject,
                         ui_->readyPanelObject,        ui_->mainMenuObject};
    // Starts without a size, with anchors and pivot at the area's lower left corner, so that a
    // position and a size measured from that corner can be applied directly. It takes no presses,
    // which leaves the button inside it usable.
    wr::SceneObject& ring =
        Picture(&area, "FocusRing", {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {}}, "ui_focus",
                kArt, false)
            .Owner();
    navigator.ring = ring.GetComponent<wr::RectTransform>();
    navigator.area = area.GetComponent<wr::RectTransform>();
    startHidden_.push_back(&ring);
}

// The sky of the play field with the logo and a small card for the bar: the first picture
// a player sees is the game's own.
void UIBuilder::BuildLoading(wr::SceneObject& area) {
    // The picture takes presses, so nothing under it reacts while it is up. It is not put in
    // startHidden_, which is why it is what remains in view after HideAtStart.
    wr::SceneObject& panel = Picture(&area, "LoadingPanel", Full(), "bg_sky", kArt, true).Owner();
    Picture(&panel, "Logo", At({0.5f, 0.5f}, {0.0f, 130.0f}, {640.0f, 225.0f}), "title_logo", kArt,
            false);
    wr::SceneObject& card =
        Picture(&panel, "Card", At({0.5f, 0.5f}, {0.0f, -120.0f}, {800.0f, 190.0f}), "ui_panel",
                kArt, false)
            .Owner();
    ui_->loadingText =
        &Label(&card, "LoadingText", At({0.5f, 0.5f}, {0.0f, 40.0f}, {640.0f, 64.0f}), 40.0f,
               kLoading, kInk);
    // Fills nearly the whole card, 760x176 of 800x190, and so lies across the loading text and the
    // bar. It is hidden at the start and has no localization index, as its words are set at run
    // time.
    ui_->loadingFailureText =
        &Label(&card, "LoadingFailureText", At({0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 176.0f}), 22.0f,
               0, kInk);
    startHidden_.push_back(&ui_->loadingFailureText->Owner());
    wr::SceneObject& bar =
        Picture(&card, "LoadingBar", At({0.5f, 0.5f}, {0.0f, -36.0f}, {680.0f, 40.0f}), "bar_back",
                kArt, false)
            .Owner();
    wr::Image& fill = Picture(&bar, "Fill", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {}},
                              "bar_fill", kArt, false);
    auto& slider = bar.AddComponent<wr::Slider>();
    // The bar only shows progress and must not be dragged. With no press area needed, the Slider
    // sits on the trough itself, unlike in MakeSlider.
    slider.interactable = false;
    slider.fillRect = fill.Owner().GetComponent<wr::RectTransform>();
    ui_->lodingSlider = &slider;
    ui_->LoadingPanelObject = &panel;
}
