#pragma once

#include "platform/core/Event.h"

class Enemy;

// Raised by an enemy when it lands or hits the player; whoever spawned it listens, hands it
// back to its pool and awards the score.
class EnemyEvent : public wr::Event<Enemy&> {};
