/*
 * Registers the level flow's ten component types with the registry the caller passes in. A new
 * component needs its header included and its own add line below. LevelStatusHolder also has a
 * describe method, but it is a plain struct and not listed.
 */
#include "levelflow/levelflow_types.h"

#include "levelflow/cl_manager.h"
#include "levelflow/cl_progress.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "levelflow/level_start_up_extension.h"
#include "levelflow/off_screen_marker.h"
#include "levelflow/pointer.h"
#include "levelflow/rotate_around_object.h"
#include "levelflow/story_level_select.h"
#include "levelflow/watchvideo.h"
#include "platform/reflect/type_registry.h"

void registerLevelflowTypes(fw::TypeRegistry& types) {
    types.add<InteractionGameManager>();
    types.add<LevelManager>();
    types.add<LevelStartUpExtension>();
    types.add<CLProgress>();
    types.add<CLManager>();
    types.add<Pointer>();
    types.add<OffScreenMarker>();
    types.add<RotateAroundObject>();
    types.add<watchvideo>();
    types.add<StoryLevelSelect>();
}
