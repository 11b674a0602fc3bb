#pragma once

#include "platform/Component.h"

// Shell until the spawner lands: the calls the game flow makes.
class EnemyManager : public wr::Component {
public:
    void StartDropGame(int /*stageNum*/) {}
    void SetStageData(int /*stageNum*/) {}
    void Clear() {}
};
