/*
 * Turns a drag over the stick's area into a direction and keeps the two stick images in step with
 * it. Pointer events write inputVec, and GetAxis() reads it back through the TouchInput registry.
 * Rest() draws the idle state, while a touch overrides it until the finger lifts or the component
 * is disabled.
 */
#include "input/TouchAxis.h"

#include <cmath>

#include "input/InputManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void TouchAxis::OnCreate() {
    if (!isRegistered) {
        RegisterTouchInput();
    }
    // Read before Rest() first scales the colours; a faded alpha taken here would become the base
    // SetAlpha() multiplies.
    bgAlpha = bg != nullptr ? bg->color.a : 1.0f;
    centerAlpha = center != nullptr ? center->color.a : 1.0f;
}

void TouchAxis::RegisterTouchInput() {
    TouchInput::RegisterTouchInput(horizontal, this);
    TouchInput::RegisterTouchInput(vertical, this);
    isRegistered = true;
}

void TouchAxis::OnStart() {
    Rest();
}

void TouchAxis::OnDisable() {
    touched = false;
    Rest();
    inputVec = {};
}

void TouchAxis::OnUpdate() {
    // restingVisibly holds what Rest() last applied, so the images change only when the answer
    // does. A source change during a touch waits for the Rest() in OnPointerUp().
    if (!touched && RestsVisibly() != restingVisibly) {
        Rest();
    }
}

bool TouchAxis::RestsVisibly() const {
    // Without an engine there is no source to ask: the stick rests as it was told.
    const InputManager* input = InputManager::Instance();
    return restAlpha > 0.0f &&
           (input == nullptr || input->inputType == InputManager::InputType::MobileTouch);
}

void TouchAxis::Rest() {
    restingVisibly = RestsVisibly();
    if (!restingVisibly) {
        Show(false);
        return;
    }
    Show(true);
    SetAlpha(restAlpha);
    // Anchored to its point of the area, the base stays there through every screen change.
    if (bg != nullptr && bg->Layout() != nullptr) {
        // Equal anchors make a single point, and the zero offset undoes the move MoveBgImg() made
        // for the last touch.
        bg->Layout()->anchorMin = restAnchor;
        bg->Layout()->anchorMax = restAnchor;
        bg->Layout()->anchoredPosition = {};
    }
}

void TouchAxis::SetAlpha(float alpha) {
    if (bg != nullptr) {
        // Scaled from the stored alpha, not the current one, so repeated calls do not compound:
        // 0.8 at a rest alpha of 0.5 gives 0.4 each time.
        bg->color.a = bgAlpha * alpha;
    }
    if (center != nullptr) {
        center->color.a = centerAlpha * alpha;
    }
}

void TouchAxis::Show(bool visible) {
    if (bg != nullptr) {
        bg->SetEnabled(visible);
    }
    if (center != nullptr) {
        center->SetEnabled(visible);
    }
}

void TouchAxis::MoveBgImg(wr::Vec3 pos) {
    if (bg != nullptr && bg->Layout() != nullptr) {
        bg->Layout()->SetScreenPosition({pos.x, pos.y});
    }
}

void TouchAxis::OnPointerDown(const wr::PointerEventData& event) {
    touched = true;
    Show(true);
    SetAlpha(1.0f);
    MoveBgImg({event.position.x, event.position.y, 0.0f});
}

void TouchAxis::OnDrag(const wr::PointerEventData& event) {
    if (bg == nullptr || bg->Layout() == nullptr) {
        return;
    }
    wr::RectTransform& base = *bg->Layout();
    wr::Vec2 p;
    if (!base.ScreenPointToLocalPointInRectangle(event.position, p)) {
        return;
    }
    const float width = base.sizeDelta.x;
    const float height = base.sizeDelta.y;
    if (width == 0.0f || height == 0.0f) {
        return;  // a base without a size cannot give a direction
    }
    p.x /= width;
    p.y /= height;
    // Half the base's size is full deflection: on a 200 wide base, 50 to the right gives 50 / 200
    // * 2 = 0.5. Screen y is kept in z.
    inputVec = {p.x * 2.0f, 0.0f, p.y * 2.0f};
    const float length = inputVec.Length();
    // Past the rim only the direction counts: (1.5, 0) becomes (1, 0).
    if (length > 1.0f) {
        inputVec = inputVec * (1.0f / length);
    }
    if (center != nullptr && center->Layout() != nullptr) {
        center->Layout()->anchoredPosition = {inputVec.x * width / 3.0f,
                                              inputVec.z * height / 3.0f};
    }
}

void TouchAxis::OnPointerUp(const wr::PointerEventData& /*event*/) {
    touched = false;
    inputVec = {};
    if (center != nullptr && center->Layout() != nullptr) {
        center->Layout()->anchoredPosition = {};
    }
    Rest();
}

float TouchAxis::GetAxis(TouchInput::TouchAxisCode touchAxisCode) const {
    float value = 0.0f;
    switch (touchAxisCode) {
        case TouchInput::TouchAxisCode::Vertical:
            value = inputVec.z;
            break;
        case TouchInput::TouchAxisCode::Horizontal:
            value = inputVec.x;
            break;
    }
    // The dead zone applies to each axis alone and does not rescale: with 0.2, a value of 0.2
    // reads 0 and 0.25 stays 0.25.
    return std::fabs(value) > deadZone ? value : 0.0f;
}
