#pragma once

#include <functional>
#include <string>

namespace wr {

class SceneObject;

// A stored recipe for a scene object: the factory adds the components and sets their fields on
// a fresh object; creation hooks run after it returns. Only the object pools instantiate.
class ObjectTemplate {
public:
    using Build = std::function<void(SceneObject&)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Build build)
        : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    bool Valid() const { return static_cast<bool>(build_); }
    void Apply(SceneObject& object) const {
        if (build_) {
            build_(object);
        }
    }

private:
    std::string name_;
    Build build_;
};

}  // namespace wr
