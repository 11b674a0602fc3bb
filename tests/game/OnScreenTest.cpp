/*
 * Drives the game frame by frame and checks what comes out of it: the render list for the picture
 * and the backend's audio log for the sound. The helpers pick items by object name or by space,
 * and LandingCounter follows the enemies' animators to give the sound test its own count of
 * landings. Boxes are in pixels of a 1280 by 720 view with y growing downwards, so YMax is an
 * object's lower edge. The sound tests turn on keepAudioLog before the first step, because the
 * music starts in it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/render/Animator.h"
#include "platform/render/WorldText.h"
#include "scene/SceneLayout.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using wr::RenderItem;
using Type = wr::AudioCommand::Type;

namespace {

// The pointers lead into the engine's own list and are no copies, so they are for use before the
// next Step; code that compares two frames calls this again after it.
std::vector<const RenderItem*> Named(GameFixture& f, std::string_view name) {
    std::vector<const RenderItem*> found;
    for (const RenderItem& item : f.engine().GetRenderList().Items()) {
        if (item.objectName == name) {
            found.push_back(&item);
        }
    }
    return found;
}

// A function that returns a value cannot use ASSERT, so a wrong count is only reported here and
// the caller still gets a valid reference: the first match, or a static empty item when there is
// none.
const RenderItem& Only(GameFixture& f, std::string_view name) {
    const auto found = Named(f, name);
    EXPECT_EQ(found.size(), 1u) << name;
    static const RenderItem none;
    return found.empty() ? none : *found[0];
}

// Counts enemies that reach the ground, watched through their animators rather than the
// sounds, so that the sounds can be checked against it.
class LandingCounter {
public:
    int Watch(wr::Scene& scene) {
        int landed = 0;
        for (wr::SceneObject* enemy : scene.FindAllWithTag("enemy")) {
            const bool down =
                enemy->GetComponent<wr::Animator>()->CurrentStateName() == "Enemy_Landed";
            // Counts the change to landed and not the state: an enemy down in frames 2, 3 and 4
            // adds one, in frame 2. An id seen for the first time starts as not down, because
            // operator[] inserts false. Watch has to run after each single step, or a landing
            // could come and go unseen.
            landed += down && !wasDown_[enemy->Id().Value()] ? 1 : 0;
            wasDown_[enemy->Id().Value()] = down;
        }
        return landed;
    }

private:
    // Entries are never removed, so an enemy that comes back from its pool has to be seen off the
    // ground before its next landing counts.
    std::map<std::uint64_t, bool> wasDown_;
};

// The world's items in draw order; the interface's canvas items follow them.
std::vector<RenderItem> WorldItems(GameFixture& f) {
    std::vector<RenderItem> world;
    for (const RenderItem& item : f.engine().GetRenderList().Items()) {
        if (item.space == RenderItem::Space::World) {
            world.push_back(item);
        }
    }
    return world;
}

}  // namespace

TEST(OnScreen, TheMenuDrawsTheGroundAcrossTheBottomAndTheCatStandingOnIt) {
    GameFixture f;
    f.Step();
    ASSERT_EQ(f.game().inGameMode, GameManager::InGameMode::MENU);
    const auto items = WorldItems(f);
    ASSERT_EQ(items.size(), 3u) << "the pools' idle instances draw nothing";
    EXPECT_EQ(items[0].objectName, "Sky") << "the sky behind everything";
    EXPECT_EQ(items[1].objectName, "Ground");
    EXPECT_EQ(items[2].objectName, "Player") << "the cat over the ground";

    const RenderItem& sky = items[0];
    // The whole 16:9 view and past it, for a screen of another shape.
    constexpr float kReach = SceneLayout::kSceneryReach;
    // The box is centred on the view and kReach times its size: at a reach of 1.5, for example, it
    // would run from 640 - 960 = -320 to 1600 across.
    EXPECT_NEAR(sky.box.x, 640.0f - 640.0f * kReach, 1.0f);
    EXPECT_NEAR(sky.box.y, 360.0f - 360.0f * kReach, 1.0f);
    EXPECT_NEAR(sky.box.XMax(), 640.0f + 640.0f * kReach, 1.0f);
    EXPECT_NEAR(sky.box.YMax(), 360.0f + 360.0f * kReach, 1.0f);

    const RenderItem& ground = items[1];
    EXPECT_LE(ground.box.x, 0.0f);
    EXPECT_GE(ground.box.XMax(), 1280.0f);
    EXPECT_NEAR(ground.box.YMax(), 720.0f, 1.0f) << "down to the bottom edge";
    EXPECT_EQ(ground.sprite, "ground");

    const RenderItem& cat = items[2];
    EXPECT_NEAR(cat.box.Center().x, 640.0f, 1.0f);
    EXPECT_NEAR(cat.box.YMax(), ground.box.y, 8.0f) << "feet on the ground's top";
    EXPECT_LT(cat.box.y, ground.box.y);
    EXPECT_EQ(cat.sprite.substr(0, 9), "cat_idle_");
}

TEST(OnScreen, InAStageEnemiesFallFromAboveTheCatAndLandOnTheGroundUnderTheCanvas) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    // The UI draws on the canvas: over the whole world whatever its layer.
    auto& hud = f.engine().GetScene().CreateObject("Score").AddComponent<wr::WorldText>();
    hud.space = RenderItem::Space::Canvas;
    // A layer far below zero, so that the space and not the layer has to bring the label to the
    // front.
    hud.sortingLayer = -100;
    hud.SetText("SCORE 0");
    hud.Owner().SetPosition({640.0f, 700.0f});
    f.StartStage();
    f.Step(300);

    const auto items = WorldItems(f);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items.front().objectName, "Sky");
    EXPECT_EQ(items[1].objectName, "Ground");
    EXPECT_EQ(items.back().objectName, "Player") << "the cat over every enemy";
    const auto& all = f.engine().GetRenderList().Items();
    std::size_t lastWorld = 0;
    // The list's size stands for not found; the assertion after the loop stops the test before
    // that value could pass as a position past the last world item.
    std::size_t label = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].space == RenderItem::Space::World) {
            lastWorld = i;
        }
        if (all[i].objectName == "Score" && all[i].text == "SCORE 0") {
            label = i;
        }
    }
    ASSERT_LT(label, all.size()) << "the canvas label is drawn";
    EXPECT_GT(label, lastWorld) << "a canvas label draws over the whole world";
    const RenderItem& ground = Only(f, "Ground");
    const RenderItem& cat = Only(f, "Player");

    const auto enemies = Named(f, "Enemy");
    EXPECT_EQ(enemies.size(), f.engine().GetScene().FindAllWithTag("enemy").size())
        << "one item for every enemy out of its pool";
    int aboveTheCat = 0;
    for (const RenderItem* enemy : enemies) {
        EXPECT_LE(enemy->box.YMax(), ground.box.y + 18.0f) << "nothing sinks into the ground";
        aboveTheCat += enemy->box.YMax() < cat.box.y ? 1 : 0;
    }
    EXPECT_GE(aboveTheCat, 1);

    // A falling enemy goes down the screen from frame to frame.
    std::map<std::uint64_t, float> top;
    for (const RenderItem* enemy : Named(f, "Enemy")) {
        top[enemy->sequence] = enemy->box.y;
    }
    f.Step();
    int fell = 0;
    for (const RenderItem* enemy : Named(f, "Enemy")) {
        // Uses find and not operator[], which would enter an enemy new in this frame with a top of
        // 0 and count it as having fallen.
        const auto before = top.find(enemy->sequence);
        fell += before != top.end() && enemy->box.y > before->second ? 1 : 0;
    }
    EXPECT_GE(fell, 1);
}

TEST(OnScreen, AStageSoundsTheMusicAtTheMenuAPopForEveryLandingAndObeysTheSwitches) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.backend().keepAudioLog = true;
    f.Step();
    const std::uint32_t music = SoundManager::Instance()->bgmSource->SourceId();
    const std::uint32_t effects = SoundManager::Instance()->EffectsSource()->SourceId();
    ASSERT_NE(music, effects);
    // A reference to the backend's live log: after ClearAudioLog the same name reads the records
    // that follow, so each part of the test checks only its own.
    const auto& log = f.backend().AudioLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, Type::Play);
    EXPECT_EQ(log[0].source, music);
    EXPECT_EQ(log[0].clip, "Casual - Level 1 (Loop_01)");
    EXPECT_TRUE(log[0].loop);

    // Twenty seconds of the first stage: a landing is a cut-off and a pop on the effects source.
    f.backend().ClearAudioLog();
    f.StartStage();
    LandingCounter landings;
    int landed = 0;
    for (int i = 0; i < 1200; ++i) {
        f.Step();
        landed += landings.Watch(f.engine().GetScene());
    }
    ASSERT_GT(landed, 3);
    // The exact size also rules out any other sound: four landings make eight records, in pairs at
    // 0 and 1, 2 and 3 and so on.
    ASSERT_EQ(log.size(), 2u * static_cast<std::size_t>(landed));
    for (std::size_t i = 0; i + 1 < log.size(); i += 2) {
        EXPECT_EQ(log[i].type, Type::Stop);
        EXPECT_EQ(log[i].source, effects);
        EXPECT_EQ(log[i + 1].type, Type::OneShot);
        EXPECT_EQ(log[i + 1].source, effects);
        EXPECT_EQ(log[i + 1].clip, "Pop sounds 14");
        EXPECT_FALSE(log[i + 1].loop);
        EXPECT_EQ(log[i].frame, log[i + 1].frame);
    }

    // Effects switched off: one stop for every effects source, then silence while enemies go on
    // landing.
    f.backend().ClearAudioLog();
    f.game().IsSoundOn(false);
    // Only the count starts again. The counter keeps its memory, so enemies already down at the
    // switch are not counted a second time.
    landed = 0;
    for (int i = 0; i < 300; ++i) {
        f.Step();
        landed += landings.Watch(f.engine().GetScene());
    }
    EXPECT_GT(landed, 0);
    std::set<std::uint32_t> stopped;
    for (const auto& record : log) {
        EXPECT_EQ(record.type, Type::Stop);
        EXPECT_TRUE(stopped.insert(record.source).second) << "stopped twice: " << record.source;
    }
    std::set<std::uint32_t> sources{effects};
    for (const auto& [name, source] : SoundManager::Instance()->ownSourceClips) {
        sources.insert(source->SourceId());
    }
    EXPECT_EQ(sources.size(), 7u) << "the shared source and six of their own";
    EXPECT_EQ(stopped, sources);

    // Music switched off: its source stops.
    f.backend().ClearAudioLog();
    f.game().IsBGMOn(false);
    f.Step();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].type, Type::Stop);
    EXPECT_EQ(log[0].source, music);
}

TEST(OnScreen, TheCatMeowsInTheFrameItIsHit) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.backend().keepAudioLog = true;
    f.Step();
    f.StartStage();
    int frames = 0;
    while (!f.game().isGameOver && frames < 20000) {
        // Emptied before each step, so that after the loop the log holds just the frame of the
        // hit. The frame limit ends the loop if the hit never comes, and the assertion below then
        // fails.
        f.backend().ClearAudioLog();
        f.Step();
        ++frames;
    }
    ASSERT_TRUE(f.game().isGameOver) << "nobody dodges: an enemy hits the cat sooner or later";
    const auto& log = f.backend().AudioLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().type, Type::OneShot);
    EXPECT_EQ(log.back().clip, "Cat meow 1");
    EXPECT_EQ(log.back().source, SoundManager::Instance()->EffectsSource()->SourceId());
}
