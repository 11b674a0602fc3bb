#include <gtest/gtest.h>

#include "UiDriver.h"
#include "support/GameFixture.h"

// A popup without a picture is laid out as a text popup: the text takes the picture's room and
// sits in the middle of the box above the button; a picture popup puts it under the picture.
TEST(PopupLayout, ATextPopupUsesThePicturesRoomAndAPicturePopupPutsTheTextUnderIt) {
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    wrtest::UiDriver ui(f.headless());
    f.Step();
    f.ui().OpenPopup("Tutorial_Note", "With a picture", [] {});
    f.Step();
    const wr::Rect picture = ui.RectOf("Popup/Box/PopupImage");
    const wr::Rect under = ui.RectOf("Popup/Box/PopupText");
    EXPECT_LE(under.YMax(), picture.y + 0.5f) << "the text under the picture";

    f.ui().OpenPopup("Text alone", [] {});
    f.Step();
    EXPECT_FALSE(ui.Showing("Popup/Box/PopupImage"));
    const wr::Rect box = ui.RectOf("Popup/Box");
    const wr::Rect alone = ui.RectOf("Popup/Box/PopupText");
    const wr::Rect button = ui.RectOf("Popup/Box/PopupButton");
    EXPECT_GT(alone.height, 2.0f * under.height);
    EXPECT_GT(alone.YMax(), picture.Center().y) << "into the picture's room";
    EXPECT_GE(alone.y, button.YMax() - 0.5f) << "clear of the button";
    EXPECT_LE(alone.YMax(), box.YMax());

    f.ui().OpenPopup("Tutorial_Clear", "A picture again", [] {});
    f.Step();
    EXPECT_NEAR(ui.RectOf("Popup/Box/PopupText").height, under.height, 0.5f);
}
