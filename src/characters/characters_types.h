#pragma once

namespace fw {
class TypeRegistry;
}

// Adds the non-player character components to the registry scene files and the runner use.
void registerCharactersTypes(fw::TypeRegistry& types);
