#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DeclaredHooks.h"
#include "platform/core/Handle.h"
#include "platform/core/SlabPool.h"
#include "platform/core/Vec2.h"

namespace wr {

class Physics2D;
class Scene;

// An entity of the scene: name, tag, active flag, parent, position and rotation, and the
// components that give it behaviour. Made and destroyed only through its Scene. Aligned to a
// cache line, so that what a move reads and writes lies in one.
class alignas(64) SceneObject {
public:
    SceneObject(Scene& scene, Handle id, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // From the slabs, like components: the scene's objects lie in creation order in memory.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return SlabPool::Allocate(size, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block, std::size_t size,
                                std::align_val_t alignment) noexcept {
        SlabPool::Release(block, size, static_cast<std::size_t>(alignment));
    }

    // Issued by the scene: unique among live objects, and stale (Scene::FindById gives null)
    // from the moment the object is destroyed, also once its slot is reused.
    Handle Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        tagId_ = TagId(tag_);
        ContentsChanged();
    }
    // A number for each tag text, the same for the same text everywhere in the process, so that
    // a search by tag compares integers: TagId("enemy") once, then TagNumber() == it.
    static std::uint32_t TagId(std::string_view tag);
    std::uint32_t TagNumber() const { return tagId_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // Keeps the world position unless told otherwise.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);

    // The world place is kept from the last read until this object's or a parent's place
    // changes (the object and everything under it are marked then), so reads cost no walk up
    // the parents; it is worked out the same way as the parent's world place plus the local one.
    Vec2 Position() const {
        if (worldDirty_) {
            RefreshWorld();
        }
        return worldPosition_;
    }
    void SetPosition(Vec2 world) {
        if (parent_ == nullptr) {
            SetLocalPosition(world);
        } else {
            SetPositionUnderParent(world);
        }
    }
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 local) {
        localPosition_ = local;
        Moved();
    }
    void Translate(Vec2 delta) {
        localPosition_ += delta;
        Moved();
    }
    // Degrees, counter-clockwise.
    float Rotation() const {
        if (worldDirty_) {
            RefreshWorld();
        }
        return worldRotation_;
    }
    void SetRotation(float degrees);

    // Goes up whenever any object of any scene gains a component, changes its parent or tag or
    // loses components at the end of a frame: caches of what lies above an object (the nearest
    // layout rectangle, say) are good while it stays the same.
    static std::uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }
    // The same but for changes of parent, which pooled objects make at every hand-out and
    // return: a list of objects by tag or by their components (with the count of the scene's
    // objects, for objects made bare) is good while it stays the same.
    static std::uint64_t ContentsVersion() { return contentsVersion_; }
    static void ContentsChanged() {
        ++contentsVersion_;
        ++structureVersion_;
    }

    void MarkSurviveSceneChange() { survivesSceneChange_ = true; }
    bool SurvivesSceneChange() const;

    Scene& GetScene() const { return scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Physics2D;
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshWorld() const;
    void SetPositionUnderParent(Vec2 world);
    // A root's world place is its local one: kept up to date at once, so that it is never marked.
    void Moved() {
        if (parent_ == nullptr) {
            worldPosition_ = localPosition_;
            worldRotation_ = localRotation_;
            worldDirty_ = false;
            if (physics_ != nullptr) {
                TellPhysicsMoved();
            }
            for (SceneObject* child : children_) {
                child->MarkWorldDirty();
            }
        } else {
            MarkWorldDirty();
        }
    }
    // A dirty object's children are all dirty too, so marking stops at one already marked.
    void MarkWorldDirty();
    void TellPhysicsMoved() const;

    static inline std::uint64_t structureVersion_ = 1;
    static inline std::uint64_t contentsVersion_ = 1;

    // What every move and every per-frame hook reads comes first, in the first cache line
    // (the children's begin and end included): with many objects, a frame's passes over them
    // are bound by memory, not work.
    SceneObject* parent_ = nullptr;
    Vec2 localPosition_;
    mutable Vec2 worldPosition_;
    float localRotation_ = 0.0f;
    mutable float worldRotation_ = 0.0f;
    // Set while colliders of this object take part in the physics, which keeps their world
    // boxes: it hears of every change of this object's world place.
    Physics2D* physics_ = nullptr;
    std::uint32_t body_ = 0xFFFFFFFFu;  // the first of them there
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    mutable bool worldDirty_ = true;
    std::vector<SceneObject*> children_;
    Scene& scene_;
    std::vector<std::unique_ptr<Component>> components_;
    Handle id_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint32_t tagId_ = 0;  // "Untagged"
    bool survivesSceneChange_ = false;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    constexpr Component::Hooks hooks = T::PerFrameHooks();
    static_assert(hooks.update == DeclaredHooks<T>::Update(),
                  "a component class that overrides OnUpdate asks for it in PerFrameHooks() "
                  "(.update = true), and one that asks for it overrides it");
    static_assert(hooks.fixedUpdate == DeclaredHooks<T>::FixedUpdate(),
                  "a component class that overrides OnFixedUpdate asks for it in PerFrameHooks() "
                  "(.fixedUpdate = true), and one that asks for it overrides it");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->wanted_[Component::Hook::Update] = hooks.update;
    component->wanted_[Component::Hook::FixedUpdate] = hooks.fixedUpdate;
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (SceneObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace wr
