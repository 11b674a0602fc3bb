#pragma once

#include "platform/SingletonBase.h"

// Shell until the pools land: keeps the start-up call in place.
class PoolManager : public SingletonBase<PoolManager> {
public:
    void CreatePool() {}
};
