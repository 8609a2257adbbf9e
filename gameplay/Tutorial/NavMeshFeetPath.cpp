/*
 * Passes the show or hide request of the player path event straight on to the Path object. It
 * listens only between OnEnable and OnDisable, so requests made while it is disabled leave Path as
 * it was.
 */
#include "gameplay/Tutorial/NavMeshFeetPath.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(NavMeshFeetPath);

void NavMeshFeetPath::Describe(Schema<NavMeshFeetPath>& s) {
    s.Field("Path", &NavMeshFeetPath::Path).Method("Showpath", &NavMeshFeetPath::Showpath);
}

void NavMeshFeetPath::OnEnable() { EventManager::OnShowPlayerPath.Add<&NavMeshFeetPath::Showpath>(this); }
void NavMeshFeetPath::OnDisable() { EventManager::OnShowPlayerPath.Remove<&NavMeshFeetPath::Showpath>(this); }

void NavMeshFeetPath::Showpath(bool obj) { Path->SetActive(obj); }
