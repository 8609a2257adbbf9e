/*
 * Both lookups go through the other collider, so collider must be set first.
 */
#include "engine/physics/Collision.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }
