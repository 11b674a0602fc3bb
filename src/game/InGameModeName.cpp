/*
 * Maps each in-game mode to its enumerator's spelling, returned as a view of a string literal, so
 * the result stays valid for the whole run.
 */
#include "game/InGameModeName.h"

std::string_view InGameModeName(GameManager::InGameMode mode) {
    using M = GameManager::InGameMode;
    switch (mode) {
        case M::TABLE_LOAD:
            return "TABLE_LOAD";
        case M::TABLE_LOADCOMPLETE:
            return "TABLE_LOADCOMPLETE";
        case M::MENU:
            return "MENU";
        case M::TUTORIAL:
            return "TUTORIAL";
        case M::START_TRIGGER:
            return "START_TRIGGER";
        case M::NORMAL_GAME:
            return "NORMAL_GAME";
        case M::NOTE_GAME:
            return "NOTE_GAME";
        case M::PAUSE:
            return "PAUSE";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "?";
}
