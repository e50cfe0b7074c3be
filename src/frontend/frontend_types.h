#pragma once

#include "platform/reflect/type_registry.h"

// Adds every component type of the front end (menus, splash, loading, tutorial, shop) that content
// may name.
void registerFrontendTypes(fw::TypeRegistry& types);
