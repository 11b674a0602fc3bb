#pragma once

#include <string_view>

#include "game/GameManager.h"

// "TABLE_LOAD", "MENU", ... for logs, summaries and test messages.
std::string_view InGameModeName(GameManager::InGameMode mode);
