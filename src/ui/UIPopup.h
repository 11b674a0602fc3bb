#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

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

    void SetPopupInfo(const std::string& spriteName, const std::string& str,
                      std::function<void()> action, bool closePopup);
    void SetPopupInfo(const std::string& str, std::function<void()> action, bool closePopup);

private:
    void Init();
    void SetTextAndButton(const std::string& str, std::function<void()> action, bool closePopup);

    std::map<std::string, std::string> dicSprite;
    bool isInitialized = false;
};
