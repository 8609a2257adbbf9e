#pragma once
#include "engine/Asset.h"

// A character rig, known by name only (`assets/avatars.json`: name -> {}).
class Avatar : public Asset {};
