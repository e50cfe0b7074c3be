/*
 * Turns SDL's event queue into one frame of input. Keys and the mouse go to the input at once,
 * while presses, moves and lifts are noted on a list of fingers, which the left mouse button
 * shares with real fingers. Once the queue is empty, each finger on the list yields one touch, so
 * several events fold into a single phase and a lift may wait for the next frame.
 */
#include "platform/window/window_events.h"

#include <algorithm>

#include <SDL.h>

#include "platform/ui/screen_fit.h"
#include "platform/window/window.h"

namespace fw {

void WindowEvents::pump(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, input);
    feedTouches(input);
}

void WindowEvents::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // SDL repeats the key-down while a key is held; without the check F11 would flip back
            // and forth.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) window_.toggleFullscreen();
            if (const auto key = gameKey(event.key.keysym.sym); key && !event.key.repeat)
                input.pressKey(*key);
            break;
        case SDL_KEYUP:
            if (const auto key = gameKey(event.key.keysym.sym)) input.releaseKey(*key);
            break;
        // A finger makes its touches itself; SDL's mouse copies of it are left out.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 at = toReference({event.button.x, event.button.y});
            input.moveMouse(at);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.pressMouse(0);
                fingerDown(kMouseFinger, 0, at);
            } else {
                input.releaseMouse(0);
                fingerUp(kMouseFinger, at);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 at = toReference({event.motion.x, event.motion.y});
            input.moveMouse(at);
            // Without the button held there is no such finger, and the move changes the mouse
            // alone.
            fingerMoved(kMouseFinger, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 size = window_.size();
            // SDL gives finger positions as fractions of the window: 0.5 across 1600 units is 800.
            const glm::vec2 at = toReference({event.tfinger.x * size.x, event.tfinger.y * size.y});
            const std::int64_t id = event.tfinger.fingerId;
            // The count grows with each press and is not reset, so a new press gets a new touch
            // number even when SDL reuses an id.
            if (event.type == SDL_FINGERDOWN) fingerDown(id, ++lastFingerId_, at);
            if (event.type == SDL_FINGERMOTION) fingerMoved(id, at);
            if (event.type == SDL_FINGERUP) fingerUp(id, at);
            break;
        }
        default:
            break;
    }
}

// The fit is worked out from the current size each time, so a resize counts from the next event
// on.
glm::vec2 WindowEvents::toReference(glm::vec2 windowPoint) const {
    return ScreenFit::of(window_.size()).toReference(windowPoint);
}

void WindowEvents::fingerDown(std::int64_t sdlId, int fingerId, glm::vec2 position) {
    std::erase_if(fingers_, [sdlId](const Finger& f) { return f.sdlId == sdlId; });
    fingers_.push_back({sdlId, fingerId, position, true, false, false, false});
}

void WindowEvents::fingerMoved(std::int64_t sdlId, glm::vec2 position) {
    if (Finger* moving = finger(sdlId)) {
        moving->position = position;
        moving->moved = true;
    }
}

void WindowEvents::fingerUp(std::int64_t sdlId, glm::vec2 position) {
    if (Finger* lifted = finger(sdlId)) {
        lifted->position = position;
        lifted->ended = true;
    }
}

// The pointer goes into the vector, so it holds only until the next push or erase.
WindowEvents::Finger* WindowEvents::finger(std::int64_t sdlId) {
    auto found =
        std::find_if(fingers_.begin(), fingers_.end(), [sdlId](const Finger& f) { return f.sdlId == sdlId; });
    return found == fingers_.end() ? nullptr : &*found;
}

void WindowEvents::feedTouches(Input& input) {
    for (Finger& finger : fingers_) {
        TouchPhase phase = TouchPhase::Stationary;
        // Began goes first: a tap that went down and up since the last frame has both flags set,
        // shows Began now and, with that flag cleared, Ended next time.
        if (finger.began) {
            phase = TouchPhase::Began;
            finger.began = false;
        } else if (finger.ended) {
            phase = TouchPhase::Ended;
            finger.shownEnded = true;
        } else if (finger.moved) {
            phase = TouchPhase::Moved;
        }
        // Cleared whichever phase was shown, so a finger that then rests is Stationary next frame.
        finger.moved = false;
        input.addTouch({finger.fingerId, finger.position, phase});
    }
    // Testing ended here instead would drop a quick tap before its Ended was shown.
    std::erase_if(fingers_, [](const Finger& f) { return f.shownEnded; });
}

std::optional<KeyCode> WindowEvents::gameKey(int sdlKey) {
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_q:
            return KeyCode::Q;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_m:
            return KeyCode::M;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return std::nullopt;
    }
}

}  // namespace fw
