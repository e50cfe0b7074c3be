#pragma once

#include "platform/reflect/type_registry.h"

// Adds the component types of the level intro tour that content may name.
void registerTourTypes(fw::TypeRegistry& types);
