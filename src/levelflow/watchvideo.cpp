#include "levelflow/watchvideo.h"

#include "levelflow/interaction_game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

void watchvideo::describe(fw::Registry<watchvideo>& r) {
    r.operation("ifVideoWatched", &watchvideo::ifVideoWatched);
    r.operation("ifVideoNotWatched", &watchvideo::ifVideoNotWatched);
    r.operation("watchVideo", &watchvideo::watchVideo);
}

void watchvideo::ifVideoWatched() {
    world().audio().playCue("reward");
    if (InteractionGameManager* manager = InteractionGameManager::instance.get()) manager->SkipLevel();
}

void watchvideo::ifVideoNotWatched() {
    if (InteractionGameManager* manager = InteractionGameManager::instance.get()) manager->Restart();
}

// The video itself is requested through the ad bridge; this button only stands in the scene's layout.
void watchvideo::watchVideo() {}
