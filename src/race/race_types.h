#pragma once

#include "platform/reflect/type_registry.h"

// Adds every component type of the race (swimmers, courses, start and finish, swipes, HUD, authoring
// aids) that content may name.
void registerRaceTypes(fw::TypeRegistry& types);
