/*
 * Finds the Image on its own object once at creation; without one, setting the picture does
 * nothing.
 */
#include "ui/PauseButtonImage.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

void PauseButtonImage::OnCreate() {
    image = Owner().GetComponent<wr::Image>();
}

void PauseButtonImage::SetPauseButtonImage(bool isPause) {
    if (image != nullptr) {
        image->sprite = isPause ? pauseImage : playImage;
    }
}
