#pragma once

namespace fw {
class TypeRegistry;
}

// Adds the vehicle components (and the placeholder controllers) to the registry content uses.
void registerVehiclesTypes(fw::TypeRegistry& types);
