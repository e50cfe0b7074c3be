#pragma once

namespace fw {
class TypeRegistry;
}

// Adds the story tasks' component types (the walking character, its jobs, task points, IK).
void registerTasksTypes(fw::TypeRegistry& types);
