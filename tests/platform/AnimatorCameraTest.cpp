/*
 * Checks two rendering parts on a headless engine: the animator, which picks a sprite name from
 * its current state and the time passed, and the camera, which converts between viewport, screen
 * and world points. The animator tests change floats and triggers, advance the time by hand and
 * read the result from the sprite renderer on the same object. The camera test compares
 * conversions with sizes worked out from the screen and the orthographic size.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using wr::Animator;
using wr::HeadlessEngine;

namespace {
Animator& MakeCat(HeadlessEngine& h) {
    auto& o = h.scene().CreateObject("cat");
    o.AddComponent<wr::SpriteRenderer>();
    auto& a = o.AddComponent<Animator>();
    // At 10 frames a second each picture lasts 0.1 s. The last value says whether the state loops.
    a.AddState({"Idle", {"idle0", "idle1"}, 10.0f, true});
    a.AddState({"Run", {"run0", "run1", "run2"}, 10.0f, true});
    a.AddState({"Dead", {"dead"}, 1.0f, false});
    a.AddTransition({"Idle", "Run", Animator::Transition::Condition::FloatGreater, "Speed", 0.1f});
    a.AddTransition({"Run", "Idle", Animator::Transition::Condition::FloatLess, "Speed", 0.1f});
    a.AddTransition({"", "Dead", Animator::Transition::Condition::Trigger, "Die", 0.0f});
    return a;
}
}  // namespace

TEST(Animator, FramesFloatsTriggersAndDirectPlay) {
    HeadlessEngine h;
    Animator& a = MakeCat(h);
    auto* sprite = a.Owner().GetComponent<wr::SpriteRenderer>();
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // 0.15 s at 0.1 s a frame lands in the second picture. The next 0.1 s makes 0.25 s, which
    // would be the third, so it wraps to the first.
    a.Advance(0.15f);
    EXPECT_EQ(sprite->sprite, "idle1");
    a.Advance(0.1f);
    EXPECT_EQ(sprite->sprite, "idle0") << "looping states wrap";

    // The transition is taken inside the call, and the sprite follows at once, without an Advance.
    a.SetFloat("Speed", 1.0f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    EXPECT_EQ(sprite->sprite, "run0");
    a.SetFloat("Speed", 0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetTrigger("Die");
    EXPECT_EQ(a.CurrentStateName(), "Dead");
    EXPECT_FALSE(a.IsTriggerSet("Die")) << "a trigger is consumed by its transition";
    a.Advance(5.0f);
    EXPECT_EQ(sprite->sprite, "dead") << "a non-looping state holds its last frame";

    // Play switches directly: no transition leads from Dead to Idle.
    a.Play("Idle");
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    wr::CapturingLogSink log;
    // An unknown state name leaves the current state running and logs one warning.
    a.Play("Nope");
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(log.Count(wr::LogLevel::Warning), 1);
}

TEST(Animator, FramesAreIndicesIntoOneSpriteTableAndTransitionsResolveLate) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("blob");
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    auto& a = o.AddComponent<Animator>();
    // A transition may come before its target state; it works once the state is there.
    a.AddTransition({"A", "B", Animator::Transition::Condition::Trigger, "Go", 0.0f});
    a.AddState({"A", {"shared", "a1"}, 10.0f, true});
    a.AddState({"B", {"b0", "shared"}, 10.0f, true});
    // Names enter the table in order of first use and only once. State B's frames are therefore
    // entries 2 and 0.
    EXPECT_EQ(a.Sprites(), (std::vector<std::string>{"shared", "a1", "b0"}));
    // No time passes, yet the first frame is written to the renderer.
    a.Advance(0.0f);
    EXPECT_EQ(a.CurrentSprite(), 0);
    EXPECT_EQ(sprite.sprite, "shared");

    // The renderer is written when the frame changes, not every frame: a name set by someone
    // else stays until the animation moves on.
    sprite.sprite = "override";
    // Still within the first 0.1 s, so the frame does not change and the override survives. The
    // next advance reaches 0.11 s, the second frame, and writes it.
    a.Advance(0.01f);
    EXPECT_EQ(sprite.sprite, "override");
    a.Advance(0.1f);
    EXPECT_EQ(sprite.sprite, "a1");

    a.SetTrigger("Go");
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_EQ(a.CurrentSprite(), 2);
    EXPECT_EQ(sprite.sprite, "b0");
    // Time counts from zero again in the new state, so 0.1 s reaches B's second frame.
    a.Advance(0.1f);
    EXPECT_EQ(a.CurrentSprite(), 0) << "the shared frame is one entry of the table";
    EXPECT_EQ(a.CurrentFrame(), "shared");
}

TEST(Camera, ViewportMapsToWorldThroughTheCameraArea) {
    HeadlessEngine h;
    h.backend().SetScreenSize(1600, 900);
    h.Step();
    auto& o = h.scene().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.SetPosition({1.0f, 2.0f});
    auto& cam = o.AddComponent<wr::Camera>();
    // The orthographic size is half the visible height. On a 1600 by 900 screen the camera shows
    // 16 by 9 world units around (1, 2).
    cam.orthographicSize = 4.5f;
    EXPECT_EQ(h.scene().MainCamera(), &cam);

    // Viewport height 1.1 is 0.6 above the middle, and 0.6 of 9 units is 5.4, giving a world y of
    // 7.4.
    const wr::Vec2 top = cam.ViewportToWorldPoint({0.5f, 1.1f});
    EXPECT_FLOAT_EQ(top.x, 1.0f);
    EXPECT_FLOAT_EQ(top.y, 2.0f + 4.5f * 1.2f);
    const wr::Vec2 left = cam.ViewportToWorldPoint({0.0f, 0.5f});
    // The left edge is half of the 16 units from the centre, at x = -7.
    EXPECT_FLOAT_EQ(left.x, 1.0f - 8.0f);
    const wr::Vec2 back = cam.WorldToViewportPoint(cam.ViewportToWorldPoint({0.3f, 0.7f}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5f);
    EXPECT_NEAR(back.y, 0.7f, 1e-5f);

    // Letterboxed into the middle half of the screen's width: the screen's centre is still the
    // camera's centre, and the area's left edge is the world's left edge.
    cam.SetViewportRect({0.25f, 0.0f, 0.5f, 1.0f});
    // The area is now 800 by 900 pixels. The height stays 9 units, so the visible width shrinks
    // from 16 to 8.
    EXPECT_FLOAT_EQ(cam.Aspect(), 800.0f / 900.0f);
    const wr::Vec2 centre = cam.ScreenToWorldPoint({800.0f, 450.0f});
    EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    // Pixel 400 is a quarter of 1600, where the area begins. Its world x is 1 - 4 = -3.
    const wr::Vec2 edge = cam.ScreenToWorldPoint({400.0f, 450.0f});
    EXPECT_NEAR(edge.x, cam.ViewportToWorldPoint({0.0f, 0.5f}).x, 1e-4f);
}
