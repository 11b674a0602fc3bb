#include "ui/MenuNavigator.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "ui/UIManager.h"

namespace {
// Room for the buttons of the largest screen, so that a screen in steady play allocates nothing.
constexpr std::size_t kReservedItems = 32;
}  // namespace

void MenuNavigator::OnCreate() {
    items_.reserve(kReservedItems);
    candidates_.reserve(kReservedItems);
}

MenuNavigator::Move MenuNavigator::ReadMove() const {
    const wr::InputState& in = GetEngine().Input();
    using wr::ControllerButton;
    using wr::KeyCode;
    if (in.GetKeyDown(KeyCode::LeftArrow) || in.GetButtonDown(ControllerButton::DPadLeft)) {
        return Move::Left;
    }
    if (in.GetKeyDown(KeyCode::RightArrow) || in.GetButtonDown(ControllerButton::DPadRight)) {
        return Move::Right;
    }
    if (in.GetKeyDown(KeyCode::UpArrow) || in.GetButtonDown(ControllerButton::DPadUp)) {
        return Move::Up;
    }
    if (in.GetKeyDown(KeyCode::DownArrow) || in.GetButtonDown(ControllerButton::DPadDown)) {
        return Move::Down;
    }
    return Move::None;
}

bool MenuNavigator::ReadPress() const {
    const wr::InputState& in = GetEngine().Input();
    return in.GetKeyDown(wr::KeyCode::Return) || in.GetKeyDown(wr::KeyCode::Space) ||
           in.GetButtonDown(wr::ControllerButton::A);
}

bool MenuNavigator::ReadBack() const {
    return GetEngine().Input().GetButtonDown(wr::ControllerButton::B);
}

// Every button, switch and slider under the screen, shown or not, in hierarchy (reading) order:
// a hidden one that shows again needs no new search.
void MenuNavigator::FindCandidates(wr::SceneObject& object) {
    Candidate found{object.GetComponent<wr::Button>(), object.GetComponent<wr::Toggle>(),
                    object.GetComponent<wr::Slider>()};
    if (found.button != nullptr || found.toggle != nullptr || found.slider != nullptr) {
        candidates_.push_back(found);
    }
    for (wr::SceneObject* child : object.Children()) {
        FindCandidates(*child);
    }
}

// Every usable button, switch and slider of the screen. The screen itself shows, so a control
// that is active in the hierarchy has every object between it and the screen active too.
void MenuNavigator::Collect() {
    const std::uint64_t version = wr::SceneObject::StructureVersion();
    if (screen_ != candidatesOf_ || version != candidatesVersion_) {
        candidates_.clear();
        if (screen_ != nullptr) {
            FindCandidates(*screen_);
        }
        candidatesOf_ = screen_;
        candidatesVersion_ = version;
    }
    items_.clear();
    for (const Candidate& c : candidates_) {
        if (c.button != nullptr && c.button->Reacts()) {
            items_.push_back(c.button);
        } else if (c.toggle != nullptr && c.toggle->interactable &&
                   c.toggle->IsActiveAndEnabled()) {
            items_.push_back(c.toggle);
        } else if (c.slider != nullptr && c.slider->interactable &&
                   c.slider->IsActiveAndEnabled()) {
            items_.push_back(c.slider);
        }
    }
}

bool MenuNavigator::Holds(const wr::Component* item) const {
    for (const wr::Component* c : items_) {
        if (c == item) {
            return true;
        }
    }
    return false;
}

wr::Rect MenuNavigator::RectOf(const wr::Component& item) {
    const auto* widget = item.Owner().GetComponent<wr::Widget>();
    return widget != nullptr ? widget->ScreenRect() : wr::Rect{};
}

// To the nearest item whose centre lies that way, straight lines first.
void MenuNavigator::MoveFocus(Move move) {
    if (focused_ == nullptr) {
        return;
    }
    const wr::Vec2 from = RectOf(*focused_).Center();
    wr::Component* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (wr::Component* item : items_) {
        if (item == focused_) {
            continue;
        }
        const wr::Vec2 to = RectOf(*item).Center();
        // Screen rectangles grow upwards.
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        float along = 0.0f;
        float across = 0.0f;
        switch (move) {
            case Move::Left:
                along = -dx;
                across = dy;
                break;
            case Move::Right:
                along = dx;
                across = dy;
                break;
            case Move::Up:
                along = dy;
                across = dx;
                break;
            case Move::Down:
                along = -dy;
                across = dx;
                break;
            case Move::None:
                return;
        }
        if (along <= 1.0f) {
            continue;
        }
        // Those within 45 degrees of the way come first: a step goes along a row or a column
        // before it jumps across to another (right from the card's jelly revive is the video,
        // not Restart below it).
        const bool inCone = std::fabs(across) <= along;
        const float score = along + 2.0f * std::fabs(across);
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            bestScore = score;
            bestInCone = inCone;
            best = item;
        }
    }
    if (best != nullptr) {
        focused_ = best;
    }
}

bool MenuNavigator::Press(wr::Component& item) {
    if (auto* button = dynamic_cast<wr::Button*>(&item)) {
        if (!button->Reacts()) {
            return false;
        }
        button->onClick.Invoke();
        return true;
    }
    if (auto* toggle = dynamic_cast<wr::Toggle*>(&item)) {
        toggle->OnPointerClick(wr::PointerEventData{});
        return true;
    }
    return false;
}

bool MenuNavigator::Slide(wr::Component& item, Move move) const {
    auto* slider = dynamic_cast<wr::Slider*>(&item);
    if (slider == nullptr || (move != Move::Left && move != Move::Right)) {
        return false;
    }
    // To the next step that way: a value a finger left between steps goes to the nearer one
    // that way, so the steps stay round numbers.
    const float span = slider->maxValue - slider->minValue;
    if (span == 0.0f || sliderStep <= 0.0f) {
        return true;
    }
    const float at = (slider->Value() - slider->minValue) / (span * sliderStep);
    constexpr float kSlack = 1e-3f;
    const float next =
        move == Move::Right ? std::floor(at + kSlack) + 1.0f : std::ceil(at - kSlack) - 1.0f;
    slider->SetValue(slider->minValue + next * sliderStep * span);
    return true;
}

void MenuNavigator::PlaceRing() {
    if (ring == nullptr) {
        return;
    }
    const bool show = shown_ && focused_ != nullptr && area != nullptr;
    if (ring->Owner().ActiveSelf() != show) {
        ring->Owner().SetActive(show);
    }
    if (!show) {
        return;
    }
    const float scale = area->Scale();
    if (scale <= 0.0f) {
        return;
    }
    const wr::Rect target = RectOf(*focused_);
    const wr::Rect base = area->ScreenRect();
    ring->anchoredPosition = {(target.x - base.x) / scale - ringMargin,
                              (target.y - base.y) / scale - ringMargin};
    ring->sizeDelta = {target.width / scale + 2.0f * ringMargin,
                       target.height / scale + 2.0f * ringMargin};
}

// Which screen is in front, and where its focus starts: a screen that opens at its first
// control, one that comes back from under another where it was left.
void MenuNavigator::FollowScreens() {
    if (leftAt_.size() != screens.size()) {
        leftAt_.assign(screens.size(), nullptr);
    }
    std::size_t front = screens.size();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i] == nullptr || !screens[i]->ActiveInHierarchy()) {
            leftAt_[i] = nullptr;  // it opens afresh next time
        } else if (front == screens.size()) {
            front = i;
        }
    }
    wr::SceneObject* screen = front < screens.size() ? screens[front] : nullptr;
    if (screen == screen_) {
        return;
    }
    // The screen that went under another keeps its focus for when it comes back.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screen_ != nullptr && screens[i] == screen_ && screen_->ActiveInHierarchy()) {
            leftAt_[i] = focused_;
        }
    }
    screen_ = screen;
    focused_ = front < screens.size() ? leftAt_[front] : nullptr;
}

void MenuNavigator::OnUpdate() {
    FollowScreens();
    Collect();
    if (!Holds(focused_)) {
        focused_ = items_.empty() ? nullptr : items_.front();
    }
    const wr::InputState& in = GetEngine().Input();
    if (in.TouchCount() > 0) {
        shown_ = false;  // a finger or the mouse: the pointer leads
    }
    if (focused_ != nullptr) {
        const Move move = ReadMove();
        if (move != Move::None) {
            if (shown_ && !Slide(*focused_, move)) {
                MoveFocus(move);
            }
            shown_ = true;
        } else if (ReadPress()) {
            shown_ = true;
            wr::Component* pressed = focused_;
            PlaceRing();
            Press(*pressed);
            return;  // the press may have changed the screen; the next frame looks again
        }
    }
    // In play B is the left note: it goes back only while a screen with buttons is in front.
    if (focused_ != nullptr && ReadBack()) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ClosePanel();
        }
    }
    PlaceRing();
}
