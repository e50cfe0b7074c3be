#pragma once

namespace fw {
class TypeRegistry;
}

// Adds the conversations' component types.
void registerDialogueTypes(fw::TypeRegistry& types);
