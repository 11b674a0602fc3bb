#pragma once

#include <string>

#include "platform/core/Component.h"

namespace wr {
class Image;
}  // namespace wr

// Switches the pause button's picture: the pause symbol while the game runs, the play symbol
// while it is paused.
class PauseButtonImage : public wr::Component {
public:
    std::string pauseImage;  // scene-set
    std::string playImage;   // scene-set

    void SetPauseButtonImage(bool isPause);

protected:
    void OnCreate() override;

private:
    wr::Image* image = nullptr;
};
