#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class BeastCatalogue;

namespace fw {
class AudioSource;
class Button;
class Text;
}  // namespace fw

// The selection screen's shared controls: the lock marker, the price, the Buy and Select buttons, the
// coin label and the click sound. Browsing and purchases both show through them.
class ShopDisplay {
public:
    // The selection screen's fields this works on.
    struct Controls {
        fw::Ref<fw::GameObject>& prices;
        fw::Ref<fw::Button>& buy;
        fw::Ref<fw::Button>& select;
        fw::Ref<fw::GameObject>& lock;
        fw::Ref<fw::Text>& price;
        fw::Ref<fw::Text>& coins;
        const int& scorecount;
        const fw::AudioClip*& click;
        const fw::Ref<fw::AudioSource>& audio;
    };

    ShopDisplay(Controls controls, const BeastCatalogue& catalogue)
        : controls_(controls), catalogue_(catalogue) {}

    void click() const;
    void showOwned() const;
    void showNotOwned() const;
    void showSelectInsteadOfBuy() const;
    void hidePriceAndBuy() const;
    void hideLock() const;
    void showCoins() const;           // the last read total
    void showCoins(int coins) const;  // a total read now
    // Owned, not owned (with its price) or, for a value the shop never writes, as it was.
    void showLockState(int beast, int costume, std::string_view price) const;

private:
    Controls controls_;
    const BeastCatalogue& catalogue_;
};
