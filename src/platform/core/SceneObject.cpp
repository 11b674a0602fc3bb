/*
 * Keeps an object's local and world place, its parent links and its active state consistent with
 * each other. Moves write local values and mark world values stale down the subtree; the next read
 * works them out again from the parent. Changes of active state and new components are passed on
 * to the scene, and changes of place to the physics when the object is linked to it.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"

namespace wr {

SceneObject::SceneObject(Scene& scene, Handle id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::uint32_t SceneObject::TagId(std::string_view tag) {
    // A handful of tags in a game: a list searched in order is all it takes. New texts are only
    // added when a tag is first set, never in steady play.
    static std::vector<std::string> tags{"Untagged"};
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] == tag) {
            return static_cast<std::uint32_t>(i);
        }
    }
    // Tags are never removed, so an index stays valid as the tag's number; "Untagged" is 0,
    // matching the default of tagId_.
    tags.emplace_back(tag);
    return static_cast<std::uint32_t>(tags.size() - 1);
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Under an inactive parent only the own flag changes, since the object is inactive in the
    // hierarchy either way.
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    if (parentActive) {
        scene_.PropagateActive(*this, active);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // Read before relinking, as afterwards both would be worked out from the new parent. World x 5
    // moved under a parent at x 1 gets local x 4.
    const Vec2 world = Position();
    const float worldRotation = Rotation();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    StructureChanged();
    Moved();
    if (keepWorldPosition) {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    const bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (nowActive != activeInHierarchy_) {
        scene_.PropagateActive(*this, nowActive);
    }
}

void SceneObject::RefreshWorld() const {
    if (parent_ != nullptr) {
        // Reading through the parent refreshes stale ancestors first. The parent's rotation does
        // not turn the local offset: parent (2, 0) at 90 degrees with local (1, 0) gives (3, 0).
        worldPosition_ = parent_->Position() + localPosition_;
        worldRotation_ = parent_->Rotation() + localRotation_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void SceneObject::MarkWorldDirty() {
    if (worldDirty_) {
        return;
    }
    worldDirty_ = true;
    // Reached only when going from clean to stale, so repeated moves without a read between them
    // tell the physics once.
    if (physics_ != nullptr) {
        physics_->PlaceStale(*this);
    }
    for (SceneObject* child : children_) {
        child->MarkWorldDirty();
    }
}

void SceneObject::TellPhysicsMoved() const {
    physics_->RootMoved(*this);
}

void SceneObject::SetPositionUnderParent(Vec2 world) {
    localPosition_ = world - parent_->Position();
    MarkWorldDirty();
}

void SceneObject::SetRotation(float degrees) {
    localRotation_ = parent_ != nullptr ? degrees - parent_->Rotation() : degrees;
    Moved();
}

bool SceneObject::SurvivesSceneChange() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (o->survivesSceneChange_) {
            return true;
        }
    }
    return false;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    ContentsChanged();
    // Comes last, so that the scene gets a component that already has its owner and is in the list
    // GetComponent searches.
    scene_.Register(ref);
    return ref;
}

}  // namespace wr
