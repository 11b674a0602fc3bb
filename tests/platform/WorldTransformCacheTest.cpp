/*
 * Checks that cached world positions are never stale after a scene tree changes. Each case builds
 * a four-object tree, reads every world position so it is cached, and applies one change. The
 * results are then compared with a plain walk over the local positions, and with a second tree
 * that had the same change but was never read beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

using wr::Vec2;

namespace {

// root > middle > leaf, and a second root, other. A world place is kept between reads; after
// any change every object's world place must be the sum of the local places above it.
struct Chain {
    // Members initialise in declaration order, so the engine must come first and each parent
    // before its child.
    wr::HeadlessEngine h;
    wr::SceneObject* root = &h.scene().CreateObject("root");
    wr::SceneObject* middle = &h.scene().CreateObject("middle", root);
    wr::SceneObject* leaf = &h.scene().CreateObject("leaf", middle);
    wr::SceneObject* other = &h.scene().CreateObject("other");

    Chain() {
        // Each level uses its own decimal place, so a missing or doubled term shows: the leaf
        // starts at (111, 222).
        root->SetLocalPosition({1.0f, 2.0f});
        root->SetRotation(10.0f);
        middle->SetLocalPosition({10.0f, 20.0f});
        leaf->SetLocalPosition({100.0f, 200.0f});
        other->SetLocalPosition({-5.0f, -6.0f});
        other->SetRotation(-30.0f);
    }
};

// Reads only local positions, so a stale world position cannot leak into the expected value.
// Rotation is left out: a turned parent does not swing its children around.
Vec2 SumOfLocals(const wr::SceneObject& o) {
    Vec2 sum;
    for (const wr::SceneObject* p = &o; p != nullptr; p = p->Parent()) {
        sum += p->LocalPosition();
    }
    return sum;
}

struct Change {
    // Also compared as text in the last check of the test, so rewording an entry can break that
    // exception.
    std::string what;
    std::function<void(Chain&)> apply;
};

}  // namespace

TEST(WorldTransformCache, AfterEveryKindOfMoveTheWorldPlaceIsTheSumOfTheLocalOnes) {
    const std::vector<Change> changes = {
        {"the root is put somewhere",
         [](Chain& c) {
             c.root->SetPosition({50.0f, -50.0f});
         }},
        {"the root's local place is set",
         [](Chain& c) {
             c.root->SetLocalPosition({3.0f, 3.0f});
         }},
        {"the middle is pushed",
         [](Chain& c) {
             c.middle->Translate({0.5f, -0.25f});
         }},
        {"the root turns", [](Chain& c) { c.root->SetRotation(45.0f); }},
        {"the leaf moves to the other root, keeping its place",
         [](Chain& c) { c.leaf->SetParent(c.other); }},
        {"the leaf moves to the other root, keeping its local place",
         [](Chain& c) { c.leaf->SetParent(c.other, false); }},
        {"the middle leaves its root", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
        {"the other root moves, then takes the middle",
         [](Chain& c) {
             (void)c.other->Position();
             // The read just before has cached the old (-5, -6); the middle must join at the moved
             // (-4, -5), which puts the leaf at (106, 215).
             c.other->Translate({1.0f, 1.0f});
             c.middle->SetParent(c.other, false);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Chain c;
        // Every place read, so that all of them are cached.
        for (const wr::SceneObject* o : {c.root, c.middle, c.leaf, c.other}) {
            // Exact comparison works because the coordinates are small whole numbers or quarters,
            // which floats add without rounding.
            EXPECT_EQ(o->Position(), SumOfLocals(*o));
        }
        const Vec2 leafBefore = c.leaf->Position();
        const float leafTurnBefore = c.leaf->Rotation();
        change.apply(c);
        // The same change on a chain never read before: nothing of it was cached.
        Chain fresh;
        change.apply(fresh);
        const wr::SceneObject* const mine[] = {c.root, c.middle, c.leaf, c.other};
        const wr::SceneObject* const theirs[] = {fresh.root, fresh.middle, fresh.leaf, fresh.other};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mine[i]->Position(), SumOfLocals(*mine[i])) << mine[i]->Name();
            EXPECT_EQ(mine[i]->Position(), theirs[i]->Position()) << mine[i]->Name();
            EXPECT_EQ(mine[i]->Rotation(), theirs[i]->Rotation()) << mine[i]->Name();
        }
        // Rotation counts too, since turning the root leaves the leaf's position at (111, 222).
        const bool leafMoved =
            c.leaf->Position() != leafBefore || c.leaf->Rotation() != leafTurnBefore;
        EXPECT_TRUE(leafMoved ||
                    change.what == "the leaf moves to the other root, keeping its place")
            << "each change but the one that keeps the place moves the leaf";
    }
}
