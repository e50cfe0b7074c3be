/*
 * Shows the player beast's speed as text. Start looks up the beast's PlayerWayPointManager once
 * through the game manager, and Update reads its speed from there.
 */
#include "race/player_speed.h"

#include <fmt/format.h>

#include "levelflow/interaction_game_manager.h"
#include "platform/world/world.h"
#include "race/player_way_point_manager.h"

void PlayerSpeed::describe(fw::Registry<PlayerSpeed>& r) {
    r.purpose("The speed read-out: the player beast's speed with one decimal, refreshed every 7th frame.");
    r.field("speed", &PlayerSpeed::speed);
    r.field("manager", &PlayerSpeed::manager);
    r.field("spd", &PlayerSpeed::spd);
}

void PlayerSpeed::Start() {
    const InteractionGameManager* gameManager = InteractionGameManager::instance.get();
    const fw::GameObject* beast = gameManager ? gameManager->player.get() : nullptr;
    if (beast) manager = beast->getComponent<PlayerWayPointManager>();
}

void PlayerSpeed::Update() {
    // Frames 0, 7, 14 and so on pass; the others skip the formatting.
    if (world().time().frameCount() % kRefreshFrames != 0) return;
    const PlayerWayPointManager* movement = manager.get();
    if (!movement) return;
    // A speed of 12.34 is written as "12.3". The text is kept in spd even when no label is set.
    spd = fmt::format("{:.1f}", movement->speed);
    if (fw::Text* label = speed.get()) label->setText(spd);
}
