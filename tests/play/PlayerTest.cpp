/*
 * Holds and releases keys on the headless backend and checks the cat's speed and position frame by
 * frame, then drops enemies and note items on it to check death, revival and note mode. CatField
 * adds the player before the scene is closed and puts the game straight into normal play. Without
 * a spawner, the only falling objects are those a test drops, and Watch() must do the stepping
 * wherever meows are to be counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayField.h"
#include "platform/core/CapturingLogSink.h"

using Mode = GameManager::InGameMode;
using wr::KeyCode;
using wr::SceneObject;
using wr::Vec2;

namespace {

struct CatField : PlayField {
    Player* cat = nullptr;
    wr::Animator* animator = nullptr;

    explicit CatField(float x = 0.0f) {
        cat = &AddPlayer(x);
        Build();
        animator = cat->Owner().GetComponent<wr::Animator>();
        // Build() stops at the menu; setting the mode by hand skips the start of a stage.
        game->inGameMode = Mode::NORMAL_GAME;
    }
    static constexpr float dt() { return 1.0f / 32.0f; }
    float X() const { return cat->Owner().Position().x; }
    void Hold(KeyCode key) { h.backend().PressKey(key); }
    void Release(KeyCode key) { h.backend().ReleaseKey(key); }
    // An enemy dropped just above the cat, so that it touches it within a few frames.
    Enemy& DropEnemyOnCat() {
        // The boxes touch at a distance of 0.44 + 0.3 = 0.74, so 0.26 is left to fall: two frames
        // at 6/32 each.
        const Vec2 at = cat->Owner().Position() + Vec2{0.0f, 1.0f};
        Enemy& e = *pools->SpawnObject("EnemyDrop", at, 0.0f)->GetComponent<Enemy>();
        e.SetEnemySpeed(6.0f, 6.0f);
        return e;
    }
    SceneObject* DropNoteItemOnCat() {
        return pools->SpawnObject("NoteItemDrop", cat->Owner().Position() + Vec2{0.0f, 1.0f}, 0.0f);
    }
    // Gives the count only while the meow is still the latest effect; once another has played it
    // gives 0, and meowsSeen holds the total.
    int Meows() const { return effects->Clip() == "Cat meow 1" ? meowsSeen : 0; }
    // Counts meows as they come, since a later effect replaces the clip name.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A meow's name stays on the source after it has started, so a higher start count is
            // what marks a new one.
            const auto before = effects->Starts();
            Step();
            if (effects->Starts() != before && effects->Clip() == "Cat meow 1") {
                ++meowsSeen;
            }
        }
    }
    int meowsSeen = 0;
};

}  // namespace

TEST(Player, AcceleratesToTopSpeedAndDeceleratesToExactlyZero) {
    CatField f;
    // A frame adds 75/32 = 2.34, so the fourth would reach 9.375 and is cut to 9. Slowing takes
    // off 70/32 = 2.19, which leaves 0.25 after four frames, and the fifth stops at 0 instead of
    // turning back.
    const float up = 75.0f * f.dt();
    const float down = 70.0f * f.dt();
    f.Hold(KeyCode::D);
    float expected = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        const float x = f.X();
        f.Step();
        expected = std::min(9.0f, expected + up);
        EXPECT_FLOAT_EQ(f.cat->Velocity().x, expected) << "frame " << frame;
        EXPECT_NEAR(f.X() - x, expected * f.dt(), 1e-5f) << "moves by the new velocity";
    }
    EXPECT_EQ(f.cat->Velocity().x, 9.0f) << "never beyond the top speed";
    EXPECT_EQ(f.animator->GetFloat("Horizontal"), 1.0f);

    f.Release(KeyCode::D);
    for (int frame = 0; frame < 8; ++frame) {
        f.Step();
        expected = std::max(0.0f, expected - down);
        EXPECT_FLOAT_EQ(f.cat->Velocity().x, expected) << "frame " << frame;
    }
    EXPECT_EQ(f.cat->Velocity().x, 0.0f);
    EXPECT_EQ(f.animator->GetFloat("Horizontal"), 0.0f);
    EXPECT_EQ(f.cat->Velocity().y, 0.0f);
}

TEST(Player, TurningFromFullSpeedTakesTwiceTheRunUp) {
    CatField f;
    f.Hold(KeyCode::A);
    f.Run(0.5);
    ASSERT_EQ(f.cat->Velocity().x, -9.0f);
    // Both key changes fall between two frames, so the cat does not coast for a frame in between.
    f.Release(KeyCode::A);
    f.Hold(KeyCode::D);
    f.Run(0.125);  // 4 frames of 75/32: still short of +9
    EXPECT_LT(f.cat->Velocity().x, 9.0f);
    f.Run(0.125);
    EXPECT_EQ(f.cat->Velocity().x, 9.0f) << "-9 to +9 in 18/75 = 0.24 s";
}

TEST(Player, StaysOnTheScreenWithoutLosingItsSpeed) {
    CatField f;
    const float right = f.cat->ScreenRight() - Player::playerHalfSize;
    EXPECT_NEAR(f.cat->ScreenRight(), 5.0f * 16.0f / 9.0f, 1e-3f);
    f.Hold(KeyCode::D);
    f.Run(2.0);
    EXPECT_EQ(f.X(), right);
    EXPECT_EQ(f.cat->Velocity().x, 9.0f) << "only the position is held";
    EXPECT_EQ(f.cat->Owner().Position().y, PlayField::kPlayerY);

    // Turning: the velocity comes down through 0 first (9/75 s), then the cat leaves the edge.
    f.Release(KeyCode::D);
    f.Hold(KeyCode::A);
    // Three frames take off 7.03 and leave about 1.97 towards the edge, so the cat is still held
    // there; the fourth makes the velocity negative.
    f.Run(0.09);
    EXPECT_EQ(f.X(), right);
    f.Run(0.09);
    EXPECT_LT(f.X(), right);

    f.Run(3.0);
    EXPECT_EQ(f.X(), f.cat->ScreenLeft() + Player::playerHalfSize);
    EXPECT_EQ(f.cat->Velocity().x, -9.0f);
}

TEST(Player, SetPositionCenterKeepsTheHeight) {
    CatField f(3.0f);
    f.cat->SetPositionCenter();
    EXPECT_EQ(f.cat->Owner().Position(), (Vec2{0.0f, PlayField::kPlayerY}));
}

TEST(Player, AnEnemyEndsTheRunOnceWithOneDeathAndOneMeow) {
    CatField f;
    f.DropEnemyOnCat();
    f.Watch(10);
    EXPECT_TRUE(f.game->isGameOver);
    EXPECT_TRUE(f.cat->IsDead());
    EXPECT_EQ(f.animator->CurrentStateName(), "Cat_Dead");
    EXPECT_EQ(f.Meows(), 1);

    f.DropEnemyOnCat();
    f.Watch(40);
    EXPECT_EQ(f.meowsSeen, 1) << "a second enemy changes nothing";
    EXPECT_EQ(f.animator->CurrentStateName(), "Cat_Dead");

    f.game->RestartGame_Ads();
    f.Step();
    EXPECT_FALSE(f.cat->IsDead()) << "back to life on the next frame";
    EXPECT_EQ(f.animator->CurrentStateName(), "Cat_Idle");
    f.Hold(KeyCode::D);
    f.Run(0.1);
    EXPECT_GT(f.cat->Velocity().x, 0.0f) << "and can move";
    f.Release(KeyCode::D);
    // The cat has to stand still again, or it could run out from under the enemy dropped above it.
    f.Run(0.5);
    f.DropEnemyOnCat();
    f.Watch(10);
    EXPECT_TRUE(f.game->isGameOver) << "and die again";
    EXPECT_EQ(f.meowsSeen, 2);
}

TEST(Player, ANoteItemOpensNoteModeUnlessTheRunIsOver) {
    {
        // Starting away from the middle lets the check of x = 0 prove that the cat was centred.
        CatField f(2.0f);
        f.DropNoteItemOnCat();
        f.Run(0.5);
        EXPECT_EQ(f.game->inGameMode, Mode::NOTE_GAME);
        EXPECT_FALSE(f.cat->Owner().ActiveSelf()) << "the cat is hidden in note mode";
        EXPECT_EQ(f.X(), 0.0f) << "and centred";
    }
    {
        CatField f;
        f.game->SetGameOver();
        f.DropNoteItemOnCat();
        f.Run(0.5);
        EXPECT_EQ(f.game->inGameMode, Mode::NORMAL_GAME);
        EXPECT_TRUE(f.cat->Owner().ActiveSelf());
    }
}

TEST(Player, InTheTutorialAnEnemyKillsNobody) {
    CatField f;
    Enemy& e = f.DropEnemyOnCat();
    e.Owner().SetPosition(f.cat->Owner().Position());  // touching from the next fixed step
    // The mode changes before the next step, so the contact is first seen in the tutorial.
    f.game->inGameMode = Mode::TUTORIAL;
    const auto effectsBefore = f.effects->Starts();
    f.Step();
    EXPECT_FALSE(f.game->isGameOver);
    EXPECT_FALSE(f.cat->IsDead());
    EXPECT_NE(f.animator->CurrentStateName(), "Cat_Dead");
    EXPECT_EQ(f.effects->Starts(), effectsBefore) << "no meow";
}
