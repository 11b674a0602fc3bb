/*
 * Hands out and takes back reusable scene objects by pool name. CreatePool must run first: until
 * then the name map is empty and each spawn logs an error and yields nothing. A spawn finds the
 * pool, picks a free slot from its cursor, places the instance and activates it; a despawn frees
 * the slot and parks the instance, inactive, under the manager's object. Slot flags, hand-out
 * counts and the handle-to-slot map have to change together, since delayed despawns rely on them
 * to tell whether their hand-out is still the current one.
 */
#include "play/PoolManager.h"

#include <algorithm>

#include "platform/core/Assert.h"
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
    // The size before the push is the new slot number. listPool, spawnCounts and slotOut grow
    // together so that one slot indexes all three, and slotOfInstance is the way back from handle
    // to slot.
    slotOfInstance[instance.Id()] = static_cast<int32_t>(listPool.size());
    listPool.push_back(instance.Id());
    spawnCounts.push_back(0);
    slotOut.push_back(0);
    return &instance;
}

wr::SceneObject& PoolManager::Pool::InstanceAt(std::size_t slot, wr::SceneObject& parent) {
    wr::Scene& scene = parent.GetScene();
    if (wr::SceneObject* instance = scene.FindById(listPool[slot])) {
        return *instance;
    }
    wr::Log::Warning(poolName + ": an instance was destroyed outside its pool; made again");
    // The dead handle must leave the map, and a slot still marked out must be uncounted, because
    // SpawnObject counts it again right after. spawnCounts is kept, so the slot's numbering goes
    // on across the replacement.
    slotOfInstance.erase(listPool[slot]);
    if (slotOut[slot] != 0) {
        slotOut[slot] = 0;
        --outCount;
    }
    wr::SceneObject& instance = scene.Instantiate(poolingObj, {0.0f, 0.0f});
    instance.SetParent(&parent);
    instance.SetActive(false);
    listPool[slot] = instance.Id();
    slotOfInstance[instance.Id()] = static_cast<int32_t>(slot);
    return instance;
}

// poolSize must not be negative, as the casts would turn it into a huge reserve;
// PoolManager::CreatePool raises it to at least 1 beforehand.
void PoolManager::Pool::CreatePool(wr::SceneObject& parent) {
    listPool.reserve(static_cast<std::size_t>(poolSize));
    spawnCounts.reserve(static_cast<std::size_t>(poolSize));
    slotOut.reserve(static_cast<std::size_t>(poolSize));
    slotOfInstance.reserve(static_cast<std::size_t>(poolSize) * 2);
    for (int32_t i = 0; i < poolSize; ++i) {
        MakeInstance(parent);
    }
}

bool PoolManager::Pool::IsSlotBusy(int32_t slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slotOut.size() &&
           slotOut[static_cast<std::size_t>(slot)] != 0;
}

int32_t PoolManager::Pool::MemberSlot(const wr::SceneObject& obj) const {
    auto it = slotOfInstance.find(obj.Id());
    return it != slotOfInstance.end() ? it->second : -1;
}

// Returns -1 both for a foreign object and for a member that is already home, which makes a
// repeated despawn leave the counts alone.
int32_t PoolManager::Pool::SlotOf(const wr::SceneObject& obj) const {
    const int32_t slot = MemberSlot(obj);
    return IsSlotBusy(slot) ? slot : -1;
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
    wr::Scene& scene = parent.GetScene();
    const auto gone = [&](int32_t slot) {
        return scene.FindById(listPool[static_cast<std::size_t>(slot)]) == nullptr;
    };
    // One full round without a free slot grows the pool. With 3 slots all out and the cursor at 1,
    // slots 1, 2 and 0 are tried, slot 3 is added and used, and the cursor then wraps to 0.
    const int32_t start = currentPoolIndex;
    // A slot whose instance was destroyed while out is free: it gets a new instance.
    while (IsSlotBusy(currentPoolIndex) && !gone(currentPoolIndex)) {
        AdvanceCursor();
        if (currentPoolIndex == start) {
            ExtendPool(parent);
            currentPoolIndex = static_cast<int32_t>(listPool.size()) - 1;
            break;
        }
    }
    const auto slot = static_cast<std::size_t>(currentPoolIndex);
    wr::SceneObject& instance = InstanceAt(slot, parent);
    instance.SetParent(nullptr);
    if (source != nullptr) {
        instance.SetPosition(source->Position());
        instance.SetRotation(source->Rotation());
    } else {
        instance.SetPosition(spawnPosition);
        instance.SetRotation(spawnRotation);
    }
    // The bookkeeping comes before activation: an enable handler that spawns from the same pool
    // then finds this slot busy, and one that schedules a despawn records the right slot and
    // count.
    ++spawnCounts[slot];
    slotOut[slot] = 1;
    ++outCount;
    // Enable handlers run here and already see the new placement.
    instance.SetActive(true);
    AdvanceCursor();
    return &instance;
}

// The object is parked and deactivated even when no slot is freed, so outCount falls only for an
// instance that was really out.
void PoolManager::Pool::DespawnObject(wr::SceneObject& obj, wr::SceneObject& parent) {
    const int32_t slot = SlotOf(obj);
    if (slot >= 0) {
        slotOut[static_cast<std::size_t>(slot)] = 0;
        --outCount;
    }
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

// The slot lists are emptied at once, although the objects live two seconds more; a later spawn
// finds listPool empty and returns null.
void PoolManager::Pool::ClearPool(wr::Scene& scene) {
    for (const wr::Handle id : listPool) {
        if (wr::SceneObject* instance = scene.FindById(id)) {
            scene.Destroy(*instance, 2.0f);
        }
    }
    listPool.clear();
    spawnCounts.clear();
    slotOut.clear();
    slotOfInstance.clear();
    outCount = 0;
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
        // Works on a copy, so the scene-set entry keeps its own size and gets no instances. Moving
        // the filled pool into the map is fine because instances are held by handle.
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

// All public spawn overloads end here. A given source overrides the position and rotation, so
// those overloads pass zeros as placeholders.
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
    // A failed spawn has been logged already and must not go on to DespawnObject, which would log
    // a second error for the null object.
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
    // An object that belongs to another pool is refused, since parking it here would leave its own
    // slot marked out. One that belongs to no pool passes through and is simply parked under the
    // manager.
    if (pool->MemberSlot(*obj) < 0) {
        for (const auto& [name, other] : dicTotalPools) {
            if (&other != pool && other.MemberSlot(*obj) >= 0) {
                WR_ASSERT(false, "an instance goes back only to the pool it came from");
                wr::Log::Error("Error: " + obj->Name() + " belongs to " + name + ", not to " +
                               pool->poolName);
                return;
            }
        }
    }
    if (delay > 0.0f) {
        // Remember which hand-out this despawn belongs to: if the object comes back and goes
        // out again meanwhile (a field cleared and refilled), the late despawn leaves it alone.
        const int32_t slot = pool->SlotOf(*obj);
        StartRoutine(DelayDespawn(pool, obj->Id(), slot, pool->SpawnCount(slot), delay));
        return;
    }
    pool->DespawnObject(*obj, Owner());
}

void PoolManager::DespawnAll(std::string_view poolName) {
    Pool* pool = GetPool(poolName);
    if (pool == nullptr || pool->OutCount() == 0) {
        return;
    }
    for (std::size_t slot = 0; slot < pool->listPool.size(); ++slot) {
        if (!pool->IsSlotBusy(static_cast<int32_t>(slot))) {
            continue;
        }
        // A slot whose instance was destroyed while out is skipped and stays marked out until
        // SpawnObject reaches it and makes a new one.
        if (wr::SceneObject* obj = GetScene().FindById(pool->listPool[slot])) {
            pool->DespawnObject(*obj, Owner());
        }
    }
}

// The object is kept by handle because it may be destroyed during the wait. The pool pointer stays
// valid because std::map does not move its nodes and no code here erases one.
wr::Routine PoolManager::DelayDespawn(Pool* pool, wr::Handle id, int32_t slot, uint32_t handOut,
                                      float delay) {
    co_await wr::WaitForSeconds{delay};
    wr::SceneObject* obj = GetScene().FindById(id);
    // If hand-out 4 was scheduled but the object came home early and left again as hand-out 5, the
    // counts differ and nothing happens. If it is merely home, SlotOf gives -1 and the slot test
    // fails.
    if (obj == nullptr || pool->SlotOf(*obj) != slot || pool->SpawnCount(slot) != handOut) {
        co_return;
    }
    pool->DespawnObject(*obj, Owner());
}
