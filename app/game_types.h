#pragma once

namespace fw {
class TypeRegistry;
}

// Every component type that content may name, engine and game alike: the one list the executable, the
// validator, the tests and the benchmarks share.
void registerGameTypes(fw::TypeRegistry& types);

// A registry filled by registerGameTypes once, for the whole program.
const fw::TypeRegistry& gameTypes();
