/*
 * Registers a stage's number, object and toggle under their names for reflection.
 */
#include "levelflow/action_prefab_container.h"

void ActionPrefabContainer::describe(fw::Registry<ActionPrefabContainer>& r) {
    r.field("order", &ActionPrefabContainer::order);
    r.field("prefab", &ActionPrefabContainer::prefab);
    r.field("toggle", &ActionPrefabContainer::toggle);
}
