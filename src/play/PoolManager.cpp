#include "play/PoolManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {

void LogMissingPool(std::string_view poolName) {
    std::string line = "Error: ";
    line += poolName;
    line += "is not contain pools";
    wr::Log::Error(line);
}

}  // namespace

// ---- Pool ----

wr::SceneObject* PoolManager::Pool::MakeInstance(wr::SceneObject& parent) {
    wr::SceneObject& instance = parent.GetScene().Instantiate(poolingObj, {0.0f, 0.0f});
    instance.SetRotation(0.0f);
    instance.SetParent(&parent);
    instance.SetActive(false);
    listPool.push_back(&instance);
    spawnCounts.push_back(0);
    return &instance;
}

void PoolManager::Pool::CreatePool(wr::SceneObject& parent) {
    listPool.reserve(static_cast<std::size_t>(poolSize));
    spawnCounts.reserve(static_cast<std::size_t>(poolSize));
    dicSpawnedList.reserve(static_cast<std::size_t>(poolSize));
    for (int32_t i = 0; i < poolSize; ++i) {
        MakeInstance(parent);
    }
}

bool PoolManager::Pool::IsSlotBusy(int32_t slot) const {
    return std::any_of(dicSpawnedList.begin(), dicSpawnedList.end(),
                       [slot](const auto& entry) { return entry.second == slot; });
}

int32_t PoolManager::Pool::SlotOf(const wr::SceneObject& obj) const {
    for (const auto& [id, slot] : dicSpawnedList) {
        if (id == obj.Id()) {
            return slot;
        }
    }
    return -1;
}

uint32_t PoolManager::Pool::SpawnCount(int32_t slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= spawnCounts.size()) {
        return 0;
    }
    return spawnCounts[static_cast<std::size_t>(slot)];
}

void PoolManager::Pool::AdvanceCursor() {
    ++currentPoolIndex;
    if (currentPoolIndex >= poolSize) {
        currentPoolIndex = 0;
    }
}

wr::SceneObject* PoolManager::Pool::SpawnObject(wr::SceneObject& parent, wr::Vec2 spawnPosition,
                                                float spawnRotation,
                                                const wr::SceneObject* source) {
    if (listPool.empty()) {
        wr::Log::Error("Error: " + poolName + " has no instances to spawn");
        return nullptr;
    }
    const int32_t start = currentPoolIndex;
    while (IsSlotBusy(currentPoolIndex)) {
        AdvanceCursor();
        if (currentPoolIndex == start) {
            ExtendPool(parent);
            currentPoolIndex = static_cast<int32_t>(listPool.size()) - 1;
            break;
        }
    }
    const auto slot = static_cast<std::size_t>(currentPoolIndex);
    wr::SceneObject& instance = *listPool[slot];
    instance.SetParent(nullptr);
    if (source != nullptr) {
        instance.SetPosition(source->Position());
        instance.SetRotation(source->Rotation());
    } else {
        instance.SetPosition(spawnPosition);
        instance.SetRotation(spawnRotation);
    }
    ++spawnCounts[slot];
    // Enable handlers run here and already see the new placement.
    instance.SetActive(true);
    dicSpawnedList.emplace_back(instance.Id(), currentPoolIndex);
    AdvanceCursor();
    return &instance;
}

void PoolManager::Pool::DespawnObject(wr::SceneObject& obj, wr::SceneObject& parent) {
    const int32_t id = obj.Id();
    dicSpawnedList.erase(std::remove_if(dicSpawnedList.begin(), dicSpawnedList.end(),
                                        [id](const auto& entry) { return entry.first == id; }),
                         dicSpawnedList.end());
    obj.SetParent(&parent);
    obj.SetActive(false);
}

void PoolManager::Pool::AddPool(wr::SceneObject& parent) {
    MakeInstance(parent);
}

void PoolManager::Pool::ExtendPool(wr::SceneObject& parent) {
    AddPool(parent);
    ++poolSize;
    wr::Log::Warning(poolName + ":PoolSize Extend");
}

void PoolManager::Pool::ClearPool() {
    for (wr::SceneObject* instance : listPool) {
        instance->GetScene().Destroy(*instance, 2.0f);
    }
    listPool.clear();
}

// ---- PoolManager ----

void PoolManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
    }
}

void PoolManager::CreatePool() {
    if (created) {
        wr::Log::Warning("PoolManager: the pools are already created");
        return;
    }
    created = true;
    for (const Pool& entry : pools) {
        if (dicTotalPools.find(entry.poolName) != dicTotalPools.end()) {
            wr::Log::Error("Error: " + entry.poolName +
                           " is a duplicate pool name; kept the first");
            continue;
        }
        if (!entry.poolingObj.Valid()) {
            wr::Log::Error("Error: " + entry.poolName + " has no object template");
            continue;
        }
        Pool pool = entry;
        if (pool.poolSize < 1) {
            wr::Log::Warning(pool.poolName + ": pool size " + std::to_string(pool.poolSize) +
                             " raised to 1");
            pool.poolSize = 1;
        }
        pool.CreatePool(Owner());
        dicTotalPools.emplace(pool.poolName, std::move(pool));
    }
}

PoolManager::Pool* PoolManager::GetPool(std::string_view poolName) {
    auto it = dicTotalPools.find(poolName);
    if (it == dicTotalPools.end()) {
        LogMissingPool(poolName);
        return nullptr;
    }
    return &it->second;
}

const PoolManager::Pool* PoolManager::FindPool(std::string_view poolName) const {
    auto it = dicTotalPools.find(poolName);
    return it != dicTotalPools.end() ? &it->second : nullptr;
}

wr::SceneObject* PoolManager::Spawn(std::string_view poolName, wr::Vec2 spawnPosition,
                                    float spawnRotation, const wr::SceneObject* source) {
    Pool* pool = GetPool(poolName);
    if (pool == nullptr) {
        return nullptr;
    }
    return pool->SpawnObject(Owner(), spawnPosition, spawnRotation, source);
}

wr::SceneObject* PoolManager::SpawnObject(std::string_view poolName) {
    return Spawn(poolName, {0.0f, 0.0f}, 0.0f, nullptr);
}

wr::SceneObject* PoolManager::SpawnObject(std::string_view poolName,
                                          const wr::SceneObject& source) {
    return Spawn(poolName, {0.0f, 0.0f}, 0.0f, &source);
}

wr::SceneObject* PoolManager::SpawnObject(std::string_view poolName, wr::Vec2 spawnPosition,
                                          float spawnRotation) {
    return Spawn(poolName, spawnPosition, spawnRotation, nullptr);
}

void PoolManager::SpawnObject(std::string_view poolName, const wr::SceneObject& source,
                              float despawnDelay) {
    if (wr::SceneObject* instance = Spawn(poolName, {0.0f, 0.0f}, 0.0f, &source)) {
        DespawnObject(poolName, instance, despawnDelay);
    }
}

void PoolManager::SpawnObject(std::string_view poolName, wr::Vec2 spawnPosition,
                              float spawnRotation, float despawnDelay) {
    if (wr::SceneObject* instance = Spawn(poolName, spawnPosition, spawnRotation, nullptr)) {
        DespawnObject(poolName, instance, despawnDelay);
    }
}

void PoolManager::DespawnObject(std::string_view poolName, wr::SceneObject* obj, float delay) {
    Pool* pool = GetPool(poolName);
    if (pool == nullptr) {
        return;
    }
    if (obj == nullptr || obj->IsDestroyed()) {
        std::string line = "Error: ";
        line += poolName;
        line += " was asked to take back no object";
        wr::Log::Error(line);
        return;
    }
    if (delay > 0.0f) {
        StartRoutine(DelayDespawn(pool, obj, delay));
        return;
    }
    pool->DespawnObject(*obj, Owner());
}

wr::Routine PoolManager::DelayDespawn(Pool* pool, wr::SceneObject* obj, float delay) {
    // Remember which hand-out this despawn belongs to: if the object comes back and goes out
    // again meanwhile (a field cleared and refilled), the late despawn must leave it alone.
    const int32_t id = obj->Id();
    const int32_t slot = pool->SlotOf(*obj);
    const uint32_t handOut = pool->SpawnCount(slot);
    co_await wr::WaitForSeconds{delay};
    if (GetScene().FindById(id) != obj) {
        co_return;
    }
    if (pool->SlotOf(*obj) != slot || pool->SpawnCount(slot) != handOut) {
        co_return;
    }
    pool->DespawnObject(*obj, Owner());
}
