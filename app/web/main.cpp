// The browser build's entry: starts the game and hands its frames to the page's animation frames.
#include <iostream>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "bundled_content.h"
#include "web_game.h"

namespace {

void frame(void* game) {
    static_cast<WebGame*>(game)->frame();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* change, void* game) {
    static_cast<WebGame*>(game)->setHidden(change->hidden);
    return EM_FALSE;
}

}  // namespace

// For the page's tests, which reach the game through Module.finwhirlGame.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* finwhirl_describe_page(WebGame* game) {
    return game->describePage().c_str();
}
EMSCRIPTEN_KEEPALIVE int finwhirl_setting(WebGame* game, const char* key) {
    return game->setting(key, -1);
}
EMSCRIPTEN_KEEPALIVE double finwhirl_frame_milliseconds(WebGame* game) {
    return game->meanFrameMilliseconds();
}
}

int main() {
    // The game lives as long as the page: the main loop below never returns.
    WebGame* game = WebGame::start(BundledContent::folder(), std::cerr).release();
    if (!game) return 1;
    EM_ASM({ Module.finwhirlGame = $0; }, game);
    emscripten_set_visibilitychange_callback(game, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop_arg(frame, game, 0, EM_TRUE);
    return 0;
}
