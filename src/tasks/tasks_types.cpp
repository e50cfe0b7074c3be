/*
 * Registers the nine component types of the story tasks with the registry passed in, one add call
 * per type; a further task component needs its own include and its own line here.
 */
#include "tasks/tasks_types.h"

#include "platform/reflect/type_registry.h"
#include "tasks/ik_points.h"
#include "tasks/pick_item.h"
#include "tasks/pick_n_place.h"
#include "tasks/play_animation.h"
#include "tasks/player_controller.h"
#include "tasks/player_movement.h"
#include "tasks/reach_to_destination.h"
#include "tasks/switch_item_state.h"
#include "tasks/use_ik.h"

void registerTasksTypes(fw::TypeRegistry& types) {
    types.add<PlayerMovement>();
    types.add<PlayerController>();
    types.add<PickItem>();
    types.add<PickNPlace>();
    types.add<SwitchItemState>();
    types.add<PlayAnimation>();
    types.add<ReachToDestination>();
    types.add<UseIK>();
    types.add<IKPoints>();
}
