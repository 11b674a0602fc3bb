/*
 * Both set-up calls follow the same path: fill the name table on first use, show or hide the
 * picture, place the text to suit, then rewrite the text and the button. Each scene-set pointer is
 * tested before use, so a popup without a picture, text or button still gets the rest. Neither
 * call activates the popup's own object.
 */
#include "ui/UIPopup.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void UIPopup::Init() {
    if (isInitialized) {
        return;
    }
    for (const std::string& sprite : sprites) {
        dicSprite.emplace(sprite, sprite);  // the first of two equal names is kept
    }
    isInitialized = true;
}

void UIPopup::SetPopupInfo(const std::string& spriteName, const std::string& str,
                           std::function<void()> action, bool closePopup) {
    Init();
    const auto it = dicSprite.find(spriteName);
    // An unknown name leaves the image's previous sprite in place, and the set-up carries on.
    if (it != dicSprite.end()) {
        if (image != nullptr) {
            image->sprite = it->second;
        }
    } else {
        wr::Log::Error("not found Sprite");
    }
    if (image != nullptr) {
        image->Owner().SetActive(true);
    }
    PlaceText(true);
    SetTextAndButton(str, std::move(action), closePopup);
}

void UIPopup::SetPopupInfo(const std::string& str, std::function<void()> action, bool closePopup) {
    Init();
    if (image != nullptr) {
        image->Owner().SetActive(false);
    }
    PlaceText(false);
    SetTextAndButton(str, std::move(action), closePopup);
}

void UIPopup::PlaceText(bool withPicture) {
    wr::RectTransform* rect = text != nullptr ? text->Layout() : nullptr;
    const wr::Vec2 size = withPicture ? textUnderPictureSize : textAloneSize;
    // One unset axis is enough: a size of (300, 0) leaves both position and size alone.
    if (rect == nullptr || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    rect->anchoredPosition = withPicture ? textUnderPicture : textAlone;
    rect->sizeDelta = size;
}

void UIPopup::SetTextAndButton(const std::string& str, std::function<void()> action,
                               bool closePopup) {
    if (text != nullptr) {
        text->SetText(str);
    }
    if (button == nullptr) {
        return;
    }
    button->onClick.RemoveAllListeners();
    // Invoking an empty std::function throws, so none is registered.
    if (action) {
        button->onClick.AddListener(std::move(action));
    }
    if (closePopup) {
        // The listener holds a plain pointer to this popup.
        button->onClick.AddListener([this] { Owner().SetActive(false); });
    }
}
