/*
 * Follows each pointer from press to lift and fires the button it took. dispatch() handles lifts
 * before presses and moves, and keeps the pointers still down in pointers_, which heldDown() reads
 * for the pressed look. While an ad is shown, that list is emptied and only lifts are passed on,
 * to the ad.
 */
#include "platform/ui/pointer_dispatcher.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/ads/ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"

namespace fw {

void PointerDispatcher::dispatch() {
    const Input& input = world_.input();
    if (world_.ads().shownAd()) {
        coverAd(input);
        return;
    }
    // Room on the stack for the buttons a frame's lifts fire: a tap allocates nothing.
    alignas(Button*) std::array<std::byte, 8 * sizeof(Button*)> room;
    // Turns to the default memory resource once the room is used up. It must be declared before
    // fired, which uses it until destroyed.
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    FiredButtons fired(&arena);
    // Lifts first: a finger that ends and a new one that begins in one frame are two pointers.
    if (input.getMouseButtonUp(0)) comeUp(kMousePointer, input.mousePosition(), true, fired);
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        // A cancelled touch is forgotten without firing its button.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            comeUp(touch.fingerId, touch.position, touch.phase == TouchPhase::Ended, fired);
    }
    if (input.getMouseButtonDown(0)) {
        goDown(kMousePointer, input.mousePosition());
    } else if (input.getMouseButton(0)) {
        move(kMousePointer, input.mousePosition());
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        if (touch.phase == TouchPhase::Began) goDown(touch.fingerId, touch.position);
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)
            move(touch.fingerId, touch.position);
    }
}

// A full-screen ad takes every pointer; presses begun before it came are dropped.
void PointerDispatcher::coverAd(const Input& input) {
    pointers_.clear();
    // Stops at the first lift for which pointerUp() returns true, so the frame's later lifts do
    // not reach the ad.
    if (input.getMouseButtonUp(0) && AdOverlay::pointerUp(world_.ads(), input.mousePosition())) return;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        if (touch.phase == TouchPhase::Ended && AdOverlay::pointerUp(world_.ads(), touch.position)) return;
    }
}

bool PointerDispatcher::heldDown(const Button& button) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& pointer) {
        // Sliding off ends the pressed look but not the claim, so sliding back restores it.
        return pointer.taken == &button && button.contains(pointer.position);
    });
}

void PointerDispatcher::goDown(int id, glm::vec2 position) {
    // May be null: the pointer is still listed, and sliding onto a button later does not take that
    // button.
    Button* topmost = ScreenLayout::topmostPressableAt(world_, position);
    if (Pointer* pointer = find(id)) {
        *pointer = {id, topmost, position};
    } else {
        pointers_.push_back({id, topmost, position});
    }
}

void PointerDispatcher::move(int id, glm::vec2 position) {
    if (Pointer* pointer = find(id)) pointer->position = position;
}

void PointerDispatcher::comeUp(int id, glm::vec2 position, bool fire, FiredButtons& fired) {
    Pointer* pointer = find(id);
    if (!pointer) return;
    Button* taken = pointer->taken.get();
    // The entry goes before press() runs, so the button no longer counts as held by this pointer
    // during its own actions. Its button is read first because erasing invalidates the pointer
    // into the list.
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    if (!fire || !taken || std::find(fired.begin(), fired.end(), taken) != fired.end()) return;
    // Looked up anew for each lift, as an earlier press in this frame may have hidden or covered
    // the button.
    if (ScreenLayout::topmostPressableAt(world_, position) != taken) return;
    fired.push_back(taken);
    taken->press();
}

PointerDispatcher::Pointer* PointerDispatcher::find(int id) {
    auto found =
        std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return found == pointers_.end() ? nullptr : &*found;
}

}  // namespace fw
