#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace wr {
class Button;
class Image;
class TextLabel;
}  // namespace wr

// The game's one message popup: an optional picture, a text and one button. Each set-up
// replaces the button's listeners, so a popup never runs an earlier set-up's action.
class UIPopup : public wr::Component {
public:
    wr::Image* image = nullptr;        // scene-set
    wr::TextLabel* text = nullptr;     // scene-set
    wr::Button* button = nullptr;      // scene-set
    std::vector<std::string> sprites;  // scene-set: every picture a popup may show, by name
    // Scene-set: where the text sits (centre and size in its parent's units) under a picture,
    // and alone, when it has the picture's room too. Without them the text stays where it is.
    wr::Vec2 textUnderPicture;
    wr::Vec2 textUnderPictureSize;
    wr::Vec2 textAlone;
    wr::Vec2 textAloneSize;

    void SetPopupInfo(const std::string& spriteName, const std::string& str,
                      std::function<void()> action, bool closePopup);
    void SetPopupInfo(const std::string& str, std::function<void()> action, bool closePopup);

private:
    void Init();
    void SetTextAndButton(const std::string& str, std::function<void()> action, bool closePopup);
    void PlaceText(bool withPicture);

    std::map<std::string, std::string> dicSprite;
    bool isInitialized = false;
};
