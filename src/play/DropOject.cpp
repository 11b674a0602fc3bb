/*
 * Moves the item by its speed until the ground zeroes it; enabling restores the speed saved at
 * creation.
 */
#include "play/DropOject.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "play/FallMotion.h"

void DropOject::OnCreate() {
    templateSpeed = speed;
}

void DropOject::OnEnable() {
    speed = templateSpeed;
}

void DropOject::OnUpdate() {
    wr::SceneObject& self = Owner();
    self.SetPosition(self.Position() +
                     FallMotion::Down(self.Rotation()) * (speed * GetTime().deltaTime));
}

void DropOject::OnTriggerBegin(wr::BoxCollider2D& other) {
    if (other.Owner().CompareTag("ground")) {
        // OnUpdate still runs after this, but its step is zero.
        speed = 0.0f;
    }
}
