#pragma once

namespace fw {
class TypeRegistry;
}

// Adds every component type of the level flow, so content can name them.
void registerLevelflowTypes(fw::TypeRegistry& types);
