/*
 * Registers the race's component types with the type registry in a single call, so that content
 * can name them. A new race component needs both its include and its add line here.
 */
#include "race/race_types.h"

#include "race/beast_flash.h"
#include "race/beast_swim.h"
#include "race/boost_manager.h"
#include "race/drawing_waypoint.h"
#include "race/finish_line.h"
#include "race/hits_left.h"
#include "race/hud_event_listener.h"
#include "race/multiple_players_controller.h"
#include "race/my_way_point_manager.h"
#include "race/opponent_ai.h"
#include "race/player_speed.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/speed_lens.h"
#include "race/start_count_down.h"
#include "race/swipe_activator.h"
#include "race/swipe_manager.h"
#include "race/tail_beat.h"
#include "race/tap_player_controller.h"
#include "race/trigger_gizmos.h"
#include "race/turn_points.h"

void registerRaceTypes(fw::TypeRegistry& types) {
    // CourseFollower, the base this type shares with MyWayPointManager, is not added itself; both
    // describe its fields through describeCourse.
    types.add<PlayerWayPointManager>();
    types.add<TurnPoints>();
    types.add<TapPlayerController>();
    types.add<PlayerStatus>();
    types.add<MyWayPointManager>();
    types.add<OpponentAI>();
    // PersonSpecCamSettings has no line of its own here, because it is a plain struct held inside
    // this controller's camSettings and not a component.
    types.add<MultiplePlayersController>();
    types.add<StartCountDown>();
    types.add<FinishLine>();
    types.add<SwipeManager>();
    types.add<SwipeActivator>();
    types.add<DrawingWaypoint>();
    types.add<TriggerGizmos>();
    types.add<HUDEventListener>();
    types.add<BoostManager>();
    types.add<PlayerSpeed>();
    types.add<BeastFlash>();
    types.add<HitsLeft>();
    types.add<TailBeat>();
    types.add<SpeedLens>();
    types.add<BeastSwim>();
}
