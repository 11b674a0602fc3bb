#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessEngine.h"
#include "platform/physics/BoxCollider2D.h"

using wr::HeadlessEngine;

namespace {

// The physics keeps its own copy of every collider's world box, brought up to date when
// something changes. Each case changes the world in one way, steps, and checks both the pair
// it expects and that every pair of colliders touches exactly when their real world boxes
// (worked out from the objects themselves) overlap: a copy left behind shows as a wrong pair.
//
// The target sits at the origin. A probe hangs two levels under a grandparent at (10, 0); a
// loose collider waits at (20, 0); an early collider, the oldest, waits at (-40, 0); the twin
// has two colliders at (-20, 0). All boxes are 1 × 1, so nothing touches at the start.
struct World {
    HeadlessEngine h;
    std::vector<wr::BoxCollider2D*> boxes;
    wr::SceneObject& early = Make("early", {-40.0f, 0.0f});
    wr::SceneObject& target = Make("target", {0.0f, 0.0f});
    wr::SceneObject& grand = Plain("grand", {10.0f, 0.0f}, nullptr);
    wr::SceneObject& parent = Plain("parent", {0.0f, 0.0f}, &grand);
    wr::SceneObject& probe = Make("probe", {0.0f, 0.0f}, &parent);
    wr::SceneObject& loose = Make("loose", {20.0f, 0.0f});
    wr::SceneObject& twin = Make("twin", {-20.0f, 0.0f});
    wr::BoxCollider2D& twinSecond = Add(twin);

    World() { h.backend().frameSeconds = 0.02; }

    wr::SceneObject& Plain(const std::string& name, wr::Vec2 local, wr::SceneObject* under) {
        auto& o = h.scene().CreateObject(name, under);
        o.SetLocalPosition(local);
        return o;
    }
    wr::SceneObject& Make(const std::string& name, wr::Vec2 local,
                          wr::SceneObject* under = nullptr) {
        auto& o = Plain(name, local, under);
        Add(o);
        return o;
    }
    wr::BoxCollider2D& Add(wr::SceneObject& o) {
        auto& box = o.AddComponent<wr::BoxCollider2D>();
        boxes.push_back(&box);
        return box;
    }
    static wr::BoxCollider2D& Box(wr::SceneObject& o) {
        return *o.GetComponent<wr::BoxCollider2D>();
    }
    // Before the object goes: its colliders are no longer asked about.
    void Forget(wr::SceneObject& o) {
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [&o](wr::BoxCollider2D* b) { return &b->Owner() == &o; }),
                    boxes.end());
    }
    bool Touching(wr::SceneObject& a, wr::BoxCollider2D& b) {
        return h.engine().Physics().Touching(Box(a), b);
    }

    // Every pair of colliders taking part touches exactly when their world boxes overlap.
    void ExpectContactsMatchTheBoxes(const std::string& when) {
        int pairs = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const wr::BoxCollider2D& a = *boxes[i];
                const wr::BoxCollider2D& b = *boxes[j];
                const bool overlap = a.IsActiveAndEnabled() && b.IsActiveAndEnabled() &&
                                     &a.Owner() != &b.Owner() &&
                                     a.WorldRect().Overlaps(b.WorldRect());
                pairs += overlap ? 1 : 0;
                EXPECT_EQ(h.engine().Physics().Touching(a, b), overlap)
                    << when << ": " << a.Owner().Name() << " and " << b.Owner().Name();
            }
        }
        EXPECT_EQ(h.engine().Physics().ContactCount(), pairs) << when;
    }
};

struct PlaceCase {
    const char* name;
    std::function<void(World&)> act;  // the change, made after a first step
    // Which collider should then touch the target (null: none of the fixture's).
    std::function<wr::BoxCollider2D*(World&)> touching;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

wr::BoxCollider2D* Probe(World& w) {
    return &World::Box(w.probe);
}
wr::BoxCollider2D* Loose(World& w) {
    return &World::Box(w.loose);
}
wr::BoxCollider2D* Nobody(World&) {
    return nullptr;
}

const std::vector<PlaceCase>& PlaceCases() {
    static const std::vector<PlaceCase> cases = {
        {"ARootMovedOntoTheTarget",
         [](World& w) {
             w.loose.SetPosition({0.5f, 0.0f});
         },
         Loose},
        {"ARootMovedOnAndOffAgainBeforeTheStep",
         [](World& w) {
             w.loose.SetPosition({0.5f, 0.0f});
             w.loose.Translate({30.0f, 0.0f});
         },
         Nobody},
        {"AGrandparentMovedCarriesTheProbe",
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
         },
         Probe},
        {"AParentMovedCarriesTheProbe",
         [](World& w) {
             w.parent.SetPosition({0.5f, 0.0f});
         },
         Probe},
        {"AParentMovedAgainAfterTheProbesPlaceWasRead",
         // The read makes the probe's world place current again: the second move must still
         // reach the physics.
         [](World& w) {
             w.grand.SetPosition({5.0f, 0.0f});
             EXPECT_EQ(w.probe.Position().x, 5.0f);
             w.grand.SetPosition({0.5f, 0.0f});
         },
         Probe},
        {"AParentMovedOnThenOffOverTwoSteps",
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
             w.h.Step();
             EXPECT_TRUE(w.Touching(w.target, World::Box(w.probe)));
             w.grand.SetPosition({10.0f, 0.0f});
         },
         Nobody},
        {"AChildMovedUnderAStillParent",
         [](World& w) {
             w.probe.SetLocalPosition({-9.5f, 0.0f});
         },
         Probe},
        {"TakenFromItsParentKeepingItsLocalPlace",
         [](World& w) { w.probe.SetParent(nullptr, false); }, Probe},
        {"PutUnderAParentKeepingItsWorldPlaceThenCarried",
         [](World& w) {
             w.loose.SetParent(&w.parent, true);  // (10, 0) under the parent at (10, 0)
             w.grand.SetPosition({-9.5f, 0.0f});
         },
         Loose},
        {"PutUnderAParentKeepingItsLocalPlace",
         [](World& w) {
             w.loose.SetPosition({-9.5f, 0.0f});
             w.loose.SetParent(&w.grand, false);  // now at (10, 0) + (-9.5, 0)
         },
         Loose},
        {"Resized",
         [](World& w) {
             World::Box(w.loose).SetSize({41.0f, 1.0f});
         },
         Loose},
        {"ResizedUnderAParentThenTheParentMoved",
         [](World& w) {
             World::Box(w.probe).SetSize({3.0f, 3.0f});
             w.grand.SetPosition({1.9f, 0.0f});
         },
         Probe},
        {"GivenAnOffset",
         [](World& w) {
             World::Box(w.loose).SetOffset({-19.5f, 0.0f});
         },
         Loose},
        {"MovedWhileSwitchedOff",
         [](World& w) {
             World::Box(w.loose).SetEnabled(false);
             w.loose.SetPosition({0.5f, 0.0f});
             World::Box(w.loose).SetEnabled(true);
         },
         Loose},
        {"MovedWhileItsObjectWasInactive",
         [](World& w) {
             w.loose.SetActive(false);
             w.loose.SetPosition({0.5f, 0.0f});
             w.loose.SetActive(true);
         },
         Loose},
        {"CarriedWhileItsGrandparentWasInactive",
         [](World& w) {
             w.grand.SetActive(false);
             w.grand.SetPosition({0.5f, 0.0f});
             w.grand.SetActive(true);
         },
         Probe},
        {"SwitchedOffAfterMovingOn",
         [](World& w) {
             w.loose.SetPosition({0.5f, 0.0f});
             World::Box(w.loose).SetEnabled(false);
         },
         Nobody},
        {"MovedAfterAnOlderColliderWentAway",
         // The later colliders' places in the physics close up; moves must still find them.
         [](World& w) {
             w.Forget(w.early);
             w.h.scene().Destroy(w.early);
             w.h.Step();
             w.loose.SetPosition({0.5f, 0.0f});
             w.grand.SetPosition({30.0f, 0.0f});
         },
         Loose},
        {"TheTwinMovedAfterAnOlderColliderWentAway",
         [](World& w) {
             w.Forget(w.early);
             w.h.scene().Destroy(w.early);
             w.h.Step();
             w.twin.SetPosition({0.5f, 0.0f});
         },
         [](World& w) { return &w.twinSecond; }},
        {"ATouchingPairKeptThroughACloseUpThenSwitchedOff",
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
             w.h.Step();
             w.Forget(w.early);
             w.h.scene().Destroy(w.early);
             w.h.Step();
             EXPECT_TRUE(w.Touching(w.target, World::Box(w.probe)));
             World::Box(w.probe).SetEnabled(false);
             EXPECT_EQ(w.h.engine().Physics().ContactCount(), 0);
         },
         Nobody},
        {"SwitchedOffOneByOneRightAfterACloseUpBetweenSteps",
         // Colliders switched off before the next step, each ending its contacts at once,
         // after the physics closed up its places mid-frame.
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
             w.loose.SetPosition({-20.5f, 0.0f});  // onto both of the twin's boxes
             w.h.Step();
             EXPECT_EQ(w.h.engine().Physics().ContactCount(), 3);
             for (int i = 0; i < 200; ++i) {
                 World::Box(w.early).SetEnabled(false);
                 World::Box(w.early).SetEnabled(true);
             }
             // Newest first, so that the later side of each contact goes first.
             for (auto it = w.boxes.rbegin(); it != w.boxes.rend(); ++it) {
                 (*it)->SetEnabled(false);
                 w.ExpectContactsMatchTheBoxes("right after switching off " +
                                               (*it)->Owner().Name());
             }
             for (wr::BoxCollider2D* box : w.boxes) {
                 box->SetEnabled(true);
             }
             w.loose.SetPosition({20.0f, 0.0f});
         },
         Probe},
        {"AParentMovedThenACloseUpBeforeTheStep",
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
             for (int i = 0; i < 200; ++i) {
                 World::Box(w.early).SetEnabled(false);
                 World::Box(w.early).SetEnabled(true);
             }
         },
         Probe},
        {"ANewColliderWhereAnOldOneWent",
         [](World& w) {
             w.Forget(w.early);
             w.h.scene().Destroy(w.early);
             w.h.Step();
             w.Make("newcomer", {0.0f, 0.5f});
         },
         [](World& w) { return w.boxes.back(); }},
        {"TheTwinsOtherColliderGoesThenTheTwinMoves",
         [](World& w) {
             World::Box(w.twin).SetEnabled(false);
             w.twin.SetPosition({0.5f, 0.0f});
         },
         [](World& w) { return &w.twinSecond; }},
        {"TheTwinsFirstColliderGoesThenTheTwinMoves",
         [](World& w) {
             w.twinSecond.SetEnabled(false);
             w.twin.SetPosition({0.5f, 0.0f});
         },
         [](World& w) { return &World::Box(w.twin); }},
        {"SwitchedOffAndOnManyTimesBetweenSteps",
         // Each switch leaves an entry behind until enough of them are dropped at once, in
         // the middle of the frame; the probe's live contact and the loose box must come
         // through it.
         [](World& w) {
             w.grand.SetPosition({0.5f, 0.0f});
             w.h.Step();
             for (int i = 0; i < 200; ++i) {
                 World::Box(w.early).SetEnabled(false);
                 World::Box(w.early).SetEnabled(true);
                 World::Box(w.twin).SetEnabled(false);
                 World::Box(w.twin).SetEnabled(true);
             }
             w.grand.SetPosition({10.0f, 0.0f});
             w.loose.SetPosition({0.5f, 0.0f});
         },
         Loose},
    };
    return cases;
}

class ColliderPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ColliderPlaces, ContactsFollowTheChange) {
    const PlaceCase& c = GetParam();
    World w;
    w.h.Step();
    w.ExpectContactsMatchTheBoxes("before");
    EXPECT_EQ(w.h.engine().Physics().ContactCount(), 0);
    c.act(w);
    w.h.Step();
    w.ExpectContactsMatchTheBoxes("after");
    wr::BoxCollider2D* expected = c.touching(w);
    if (expected != nullptr) {
        EXPECT_TRUE(w.Touching(w.target, *expected));
    }
    // And once more with nothing changed: nothing drifts.
    w.h.Step();
    w.ExpectContactsMatchTheBoxes("a step later");
    // Switched off one by one, each collider ends its contacts at once.
    for (wr::BoxCollider2D* box : w.boxes) {
        box->SetEnabled(false);
        w.ExpectContactsMatchTheBoxes("after switching off " + box->Owner().Name());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColliderPlaces, ::testing::ValuesIn(PlaceCases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
