#pragma once

#include <vector>

#include "Song.h"

// The game's four music loops: a calm one for the menu and three for the stages.
class SongBook {
public:
    static std::vector<Song> All();

private:
    static Song MenuTheme();
    static Song BrightStage();
    static Song DrivingStage();
    static Song BouncyStage();
};
