#include "play/DropOject.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"

void DropOject::OnCreate() {
    templateSpeed = speed;
}

void DropOject::OnEnable() {
    speed = templateSpeed;
}

void DropOject::OnUpdate() {
    wr::SceneObject& self = Owner();
    const float radians = self.Rotation() * std::numbers::pi_v<float> / 180.0f;
    const wr::Vec2 down{std::sin(radians), -std::cos(radians)};
    self.SetPosition(self.Position() + down * (speed * GetTime().deltaTime));
}

void DropOject::OnTriggerBegin(wr::BoxCollider2D& other) {
    if (other.Owner().CompareTag("ground")) {
        speed = 0.0f;
    }
}
