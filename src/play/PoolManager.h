#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SingletonBase.h"
#include "platform/core/Vec2.h"
#include "platform/time/Routine.h"

namespace wr {
class Scene;
class SceneObject;
}  // namespace wr

// Keeps every object that play shows and hides again and again as ready-made instances,
// grouped in named pools, so that steady play makes and destroys no scene objects. Idle
// instances are inactive children of the pool manager's object; instances that are out are
// active and sit at the top level of the scene.
class PoolManager : public SingletonBase<PoolManager> {
public:
    static constexpr const char* kObjectName = "PoolManager";

    // One named pool. Instances are handed out in turn from a cursor; a pool whose instances
    // are all out grows by one and warns, so that the size in the scene data can be raised.
    class Pool {
    public:
        // Scene-set.
        std::string poolName;
        wr::ObjectTemplate poolingObj;
        int32_t poolSize = 1;

        // The slot the next spawn tries first.
        int32_t currentPoolIndex = 0;
        // The instances by handle; an instance's position here is its slot. Handles, because
        // an instance that is out sits outside the pool's subtree and may be destroyed there.
        std::vector<wr::Handle> listPool;

        Pool() = default;
        Pool(std::string name, wr::ObjectTemplate objectTemplate, int32_t size)
            : poolName(std::move(name)), poolingObj(std::move(objectTemplate)), poolSize(size) {}

        void CreatePool(wr::SceneObject& parent);
        // Hands out the first free slot at or after the cursor, placed at the source's world
        // placement when one is given, else at spawnPosition and spawnRotation, and activated.
        // Null only for a pool that was cleared.
        wr::SceneObject* SpawnObject(wr::SceneObject& parent, wr::Vec2 spawnPosition,
                                     float spawnRotation, const wr::SceneObject* source = nullptr);
        void DespawnObject(wr::SceneObject& obj, wr::SceneObject& parent);
        void AddPool(wr::SceneObject& parent);
        void ExtendPool(wr::SceneObject& parent);
        // Destroys every instance two seconds later; the pool must not be used afterwards.
        void ClearPool(wr::Scene& scene);

        bool IsSlotBusy(int32_t slot) const;
        // The slot `obj` is out from, or -1.
        int32_t SlotOf(const wr::SceneObject& obj) const;
        // The slot of `obj` if it is an instance of this pool, out or not, or -1.
        int32_t MemberSlot(const wr::SceneObject& obj) const;
        // How many instances are out.
        int32_t OutCount() const { return outCount; }
        // How often this slot has been handed out; tells a late despawn of an earlier hand-out
        // from the current one.
        uint32_t SpawnCount(int32_t slot) const;

    private:
        wr::SceneObject* MakeInstance(wr::SceneObject& parent);
        // The instance of a slot; one destroyed by someone else is made again, with a warning.
        wr::SceneObject& InstanceAt(std::size_t slot, wr::SceneObject& parent);
        void AdvanceCursor();

        std::vector<uint32_t> spawnCounts;
        std::vector<uint8_t> slotOut;  // 1 while the slot's instance is out
        std::unordered_map<wr::Handle, int32_t> slotOfInstance;
        int32_t outCount = 0;
    };

    // Scene-set: the pools to create, in order.
    std::vector<Pool> pools;

    // Makes the instances of every pool and registers the pools by name. Once only.
    void CreatePool();

    // With no placement: the world origin, no rotation.
    wr::SceneObject* SpawnObject(std::string_view poolName);
    // At the source's world position and rotation.
    wr::SceneObject* SpawnObject(std::string_view poolName, const wr::SceneObject& source);
    wr::SceneObject* SpawnObject(std::string_view poolName, wr::Vec2 spawnPosition,
                                 float spawnRotation);
    // Short-lived effects that return themselves after despawnDelay seconds of scaled time.
    void SpawnObject(std::string_view poolName, const wr::SceneObject& source, float despawnDelay);
    void SpawnObject(std::string_view poolName, wr::Vec2 spawnPosition, float spawnRotation,
                     float despawnDelay);

    // Returns obj to the named pool after `delay` seconds of scaled time, at once for 0 or less.
    void DespawnObject(std::string_view poolName, wr::SceneObject* obj, float delay);
    // Takes back at once every instance of the pool that is out; their pending delayed returns
    // then find them home and do nothing.
    void DespawnAll(std::string_view poolName);

    // The registered pool of that name, or null.
    const Pool* FindPool(std::string_view poolName) const;

protected:
    void OnCreate() override;

private:
    Pool* GetPool(std::string_view poolName);
    wr::SceneObject* Spawn(std::string_view poolName, wr::Vec2 spawnPosition, float spawnRotation,
                           const wr::SceneObject* source);
    wr::Routine DelayDespawn(Pool* pool, wr::Handle obj, int32_t slot, uint32_t handOut,
                             float delay);

    std::map<std::string, Pool, std::less<>> dicTotalPools;
    bool created = false;
};
