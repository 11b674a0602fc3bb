#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/headless/HeadlessEngine.h"

using wr::Animator;
using wr::HeadlessEngine;

namespace {
Animator& MakeCat(HeadlessEngine& h) {
    auto& o = h.scene().CreateObject("cat");
    o.AddComponent<wr::SpriteRenderer>();
    auto& a = o.AddComponent<Animator>();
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
    a.Advance(0.15f);
    EXPECT_EQ(sprite->sprite, "idle1");
    a.Advance(0.1f);
    EXPECT_EQ(sprite->sprite, "idle0") << "looping states wrap";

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

    a.Play("Idle");
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    wr::CapturingLogSink log;
    a.Play("Nope");
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(log.Count(wr::LogLevel::Warning), 1);
}

TEST(Camera, ViewportMapsToWorldThroughTheCameraArea) {
    HeadlessEngine h;
    h.backend().SetScreenSize(1600, 900);
    h.Step();
    auto& o = h.scene().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.SetPosition({1.0f, 2.0f});
    auto& cam = o.AddComponent<wr::Camera>();
    cam.orthographicSize = 4.5f;
    EXPECT_EQ(h.scene().MainCamera(), &cam);

    const wr::Vec2 top = cam.ViewportToWorldPoint({0.5f, 1.1f});
    EXPECT_FLOAT_EQ(top.x, 1.0f);
    EXPECT_FLOAT_EQ(top.y, 2.0f + 4.5f * 1.2f);
    const wr::Vec2 left = cam.ViewportToWorldPoint({0.0f, 0.5f});
    EXPECT_FLOAT_EQ(left.x, 1.0f - 8.0f);
    const wr::Vec2 back = cam.WorldToViewportPoint(cam.ViewportToWorldPoint({0.3f, 0.7f}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5f);
    EXPECT_NEAR(back.y, 0.7f, 1e-5f);

    // Letterboxed into the middle half of the screen's width: the screen's centre is still the
    // camera's centre, and the area's left edge is the world's left edge.
    cam.SetViewportRect({0.25f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(cam.Aspect(), 800.0f / 900.0f);
    const wr::Vec2 centre = cam.ScreenToWorldPoint({800.0f, 450.0f});
    EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    const wr::Vec2 edge = cam.ScreenToWorldPoint({400.0f, 450.0f});
    EXPECT_NEAR(edge.x, cam.ViewportToWorldPoint({0.0f, 0.5f}).x, 1e-4f);
}
