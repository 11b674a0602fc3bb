#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace wr {

// The text that a label on a scene object shows. Drawing it is the backend's business; game code
// only sets and reads the text.
class TextLabel : public Component {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }

private:
    std::string text_;
};

}  // namespace wr
