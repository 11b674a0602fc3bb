#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "sdl/SdlGameFixture.h"
#include "sdl/XvfbDisplay.h"

namespace wr {

// Tests in a real X window on a virtual display of the test's own (SDL's x11 driver for the
// test's length), for what the off-screen renderer cannot show.
class XWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Ok()) << display_.Error();
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static SdlBackend::Options Window() {
        SdlBackend::Options options = SdlGameFixture::Offscreen();
        options.offscreen = false;
        options.vsync = false;
        return options;
    }

private:
    XvfbDisplay display_;
};

}  // namespace wr
