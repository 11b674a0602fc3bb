#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/headless/HeadlessEngine.h"

using wr::HeadlessEngine;
using Journal = std::vector<std::string>;

namespace {

struct Field {
    HeadlessEngine h;
    Journal j;
    wr::SceneObject& cat = Make("cat", "Player", {0.0f, 0.0f});
    wr::SceneObject& enemy = Make("enemy", "enemy", {5.0f, 0.0f});
    wr::BoxCollider2D& catBox = *cat.GetComponent<wr::BoxCollider2D>();
    wr::BoxCollider2D& enemyBox = *enemy.GetComponent<wr::BoxCollider2D>();

    Field() { h.backend().frameSeconds = 0.02; }

    wr::SceneObject& Make(const std::string& name, const std::string& tag, wr::Vec2 at) {
        auto& o = h.scene().CreateObject(name);
        o.SetTag(tag);
        o.SetPosition(at);
        o.AddComponent<wr::BoxCollider2D>();
        auto& r = o.AddComponent<Recorder>();
        r.journal = &j;
        r.label = name;
        return o;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const auto& line : j) {
            if (line.find(":begin") != std::string::npos ||
                line.find(":end") != std::string::npos) {
                out.push_back(line);
            }
        }
        j.clear();
        return out;
    }
};

}  // namespace

TEST(Triggers, BeginAndEndReachBothSidesWithTheOthersTag) {
    Field f;
    f.h.Step();
    EXPECT_TRUE(f.Take().empty());
    f.enemy.SetPosition({0.5f, 0.0f});
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"enemy:begin Player", "cat:begin enemy"}));
    f.h.Step(3);
    EXPECT_TRUE(f.Take().empty()) << "a lasting overlap begins once";
    f.enemy.SetPosition({5.0f, 0.0f});
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"enemy:end Player", "cat:end enemy"}));
}

TEST(Triggers, DisablingAColliderEndsItsContactsAtOnceForBothSides) {
    Field f;
    f.enemy.SetPosition({0.5f, 0.0f});
    f.h.Step();
    f.Take();
    f.enemyBox.SetEnabled(false);
    EXPECT_EQ(f.Take(), (Journal{"cat:end enemy", "enemy:end Player"}));
    f.h.Step(3);
    EXPECT_TRUE(f.Take().empty()) << "a disabled collider takes no part";
    f.enemyBox.SetEnabled(true);
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"enemy:begin Player", "cat:begin enemy"}));
}

TEST(Triggers, DeactivationEndsContactsOnlyForTheSideStillActive) {
    Field f;
    f.enemy.SetPosition({0.5f, 0.0f});
    f.h.Step();
    f.Take();
    f.enemy.SetActive(false);
    EXPECT_EQ(f.Take(), (Journal{"cat:end enemy"}));
    f.h.time().timeScale = 0.0f;  // no fixed steps: the end still came at once
    f.enemy.SetActive(true);
    f.h.Step(5);
    EXPECT_TRUE(f.Take().empty());
    f.h.time().timeScale = 1.0f;
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"enemy:begin Player", "cat:begin enemy"}));
    f.h.scene().Destroy(f.enemy);
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"cat:end enemy"}));
    EXPECT_EQ(f.h.engine().Physics().ContactCount(), 0);
}

TEST(Triggers, AHandlerThatDisablesAnotherColliderMidStepIsSafe) {
    Field f;
    struct Killer : wr::Component {
        wr::SceneObject* victim = nullptr;
        void OnTriggerBegin(wr::BoxCollider2D&) override {
            if (victim != nullptr) {
                victim->SetActive(false);
            }
        }
    };
    auto& third = f.Make("third", "enemy", {0.0f, 0.2f});
    f.cat.AddComponent<Killer>().victim = &third;
    f.enemy.SetPosition({0.5f, 0.0f});
    f.h.Step();
    auto events = f.Take();
    // The cat hears its begins; the third object, switched off by the first of them, hears
    // nothing more, and every pair that still stands is consistent.
    for (const auto& e : events) {
        EXPECT_NE(e.rfind("third:begin", 0), 0u) << e;
    }
    EXPECT_TRUE(f.h.engine().Physics().Touching(f.catBox, f.enemyBox));
    EXPECT_EQ(f.h.engine().Physics().ContactCount(), 1);
}

TEST(Triggers, BothSidesHearTheBeginEvenWhenTheFirstSwitchesItselfOff) {
    Field f;
    // The enemy joined later, so it hears first; it switches its collider off at once, as a
    // falling object does when it hits something.
    struct SelfOff : wr::Component {
        void OnTriggerBegin(wr::BoxCollider2D&) override {
            Owner().GetComponent<wr::BoxCollider2D>()->SetEnabled(false);
        }
    };
    f.enemy.AddComponent<SelfOff>();
    f.enemy.SetPosition({0.5f, 0.0f});
    f.h.Step();
    EXPECT_EQ(f.Take(), (Journal{"enemy:begin Player", "cat:begin enemy", "enemy:end Player",
                                 "cat:end enemy"}));
    EXPECT_EQ(f.h.engine().Physics().ContactCount(), 0);
}
