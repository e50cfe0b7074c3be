/*
 * Registers the components of this folder by type; a new one has to be added here before scene
 * files can name it.
 */
#include "characters/characters_types.h"

#include "characters/cut_scene_one.h"
#include "characters/group_switch.h"
#include "characters/human_actions.h"
#include "characters/human_ai_movement.h"
#include "platform/reflect/type_registry.h"

void registerCharactersTypes(fw::TypeRegistry& types) {
    types.add<HumanAIMovement>();
    types.add<HumanActions>();
    types.add<CutSceneOne>();
    types.add<GroupSwitch>();
}
