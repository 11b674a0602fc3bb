#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/render/RenderList.h"
#include "support/GameFixture.h"
#include "ui/FloatingTexts.h"

namespace wr {
namespace {

// The stage-ready panel after an interlude: nothing of note mode may be left on the field
// behind it, however soon after the last hit it comes.
struct AfterInterlude {
    MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs)};
    NoteChecker* checker = nullptr;

    AfterInterlude() {
        f.Step();
        f.StartStage();
        f.game().SetNoteMode();
        checker = f.game().noteChecker.Get();
    }

    // Presses every note as it reaches the judging zone until `hits` have been hit; returns the
    // hits made.
    int Hit(int hits) {
        int made = 0;
        for (int frame = 0; frame < 1200 && made < hits; ++frame) {
            f.Step();
            for (const bool left : {true, false}) {
                if ((left ? checker->LeftObject() : checker->RightObject()) == nullptr ||
                    checker->IsPenaltyTime() || made >= hits) {
                    continue;
                }
                const KeyCode key = left ? KeyCode::LeftArrow : KeyCode::RightArrow;
                const int jelly = f.game().Jelly();
                f.backend().PressKey(key);
                f.Step();
                f.backend().ReleaseKey(key);
                made += f.game().Jelly() > jelly ? 1 : 0;
            }
        }
        return made;
    }

    // The world's and the interface's items of this frame that belong to note mode's feedback.
    std::vector<std::string> Leftovers() {
        static constexpr std::string_view kNoteArt[] = {"text_perfect", "text_great", "text_good",
                                                        "text_miss", "hit_effect"};
        std::vector<std::string> found;
        for (const RenderItem& item : f.engine().GetRenderList().Items()) {
            if (item.color.a <= 0.0f) {
                continue;
            }
            const bool world = item.space == RenderItem::Space::World;
            for (std::string_view art : kNoteArt) {
                if (world && item.sprite == art) {
                    found.emplace_back(item.sprite);
                }
            }
            // The sparks of a hit are the stick's knob drawn small in the world.
            if (world && item.sprite == "stick_knob") {
                found.emplace_back("spark");
            }
            if (world && item.kind == RenderItem::Kind::Text && !item.text.empty()) {
                found.emplace_back(item.text);  // the combo
            }
        }
        if (f.ui().floatingTexts != nullptr && f.ui().floatingTexts->Showing() > 0) {
            found.emplace_back("floating text");
        }
        return found;
    }
};

TEST(StageReadyPanel, ShowsNothingOfNoteModeBehindIt) {
    struct Case {
        const char* how;
        bool waitForTheFinish;  // else the panel comes straight after a hit
    };
    const Case cases[] = {
        {"straight after a hit, as a quick hand-over does", false},
        {"after note mode's own finish", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AfterInterlude s;
        ASSERT_NE(s.checker, nullptr);
        if (c.waitForTheFinish) {
            // Every note hit: the last one ends note mode and the panel follows by itself.
            const int notes = s.checker->NoteCount();
            ASSERT_EQ(s.Hit(notes), notes);
            for (int i = 0; i < 240 && !s.f.ui().ReadyPanelOn(); ++i) {
                s.f.Step();
            }
        } else {
            ASSERT_EQ(s.Hit(3), 3);
            s.f.Step(2);
            // The feedback of those hits is on the field now, or the case shows nothing.
            ASSERT_FALSE(s.Leftovers().empty());
            s.checker->AllClearNoteObject();
            s.f.game().GotoNextStage();
        }
        s.f.Step(2);
        ASSERT_TRUE(s.f.ui().ReadyPanelOn());
        EXPECT_EQ(s.Leftovers(), std::vector<std::string>{});

        // The stage starts clean, and the next interlude's hits show their feedback again.
        s.f.backend().PressKey(KeyCode::Space);
        s.f.Step();
        s.f.backend().ReleaseKey(KeyCode::Space);
        s.f.Step(2);
        EXPECT_EQ(s.f.Mode(), GameManager::InGameMode::NORMAL_GAME);
        EXPECT_EQ(s.Leftovers(), std::vector<std::string>{});
        s.f.game().SetNoteMode();
        ASSERT_EQ(s.Hit(1), 1);
        s.f.Step();
        EXPECT_NE(s.Leftovers(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace wr
