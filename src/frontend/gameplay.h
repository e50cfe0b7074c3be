#pragma once

#include <string>
#include <vector>

#include "frontend/beast_browsing.h"
#include "frontend/beast_catalogue.h"
#include "frontend/celebration.h"
#include "frontend/shop_display.h"
#include "frontend/shop_purchases.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

// The beast selection and shop screen: pages through the four beasts, buys beasts and costumes with
// the stored coins, and starts play. Its two class-wide fields carry the player's choice into the race
// scene. The scene's buttons see its fields and operations; its parts do the work: the catalogue,
// browsing the beasts and their costumes, and purchases.
class gameplay : public fw::Behaviour<gameplay, "gameplay"> {
public:
    // Per world, kept across scene loads.
    static inline fw::WorldLocal<int> playercount{0};  // beast kind: 0 shark, 1 whale, 2 dolphin, 3 crocodile
    static inline fw::WorldLocal<int> typecount{0};    // costume index 0 to 2

    // Authored.
    fw::Ref<fw::GameObject> cam;
    float speed = 2.0f;
    std::vector<fw::Ref<fw::GameObject>> Players;  // plain models, index = beast kind
    std::vector<fw::Ref<fw::GameObject>> Sharks;   // costume models, index = costume
    std::vector<fw::Ref<fw::GameObject>> Whales;
    std::vector<fw::Ref<fw::GameObject>> Dolphins;
    std::vector<fw::Ref<fw::GameObject>> Crocodiles;
    std::vector<fw::Ref<fw::Image>> customizeImages;
    std::vector<const fw::Sprite*> sharkImages;
    std::vector<const fw::Sprite*> whaleImages;
    std::vector<const fw::Sprite*> dolphinImages;
    std::vector<const fw::Sprite*> crocodileImages;
    fw::Ref<fw::GameObject> CamPos1;
    fw::Ref<fw::GameObject> CamPos2;
    fw::Ref<fw::GameObject> CamPos3;
    fw::Ref<fw::GameObject> CamPos4;
    fw::Ref<fw::Canvas> maincanvas;
    fw::Ref<fw::Canvas> playercustomizecanvas;
    fw::Ref<fw::Canvas> buycar;
    fw::Ref<fw::Canvas> notEnoughscr;
    fw::Ref<fw::Canvas> popup;
    fw::Ref<fw::GameObject> LockedBike;
    fw::Ref<fw::GameObject> prices;
    fw::Ref<fw::Text> score;
    fw::Ref<fw::Text> carprice;
    fw::Ref<fw::Button> buy;
    fw::Ref<fw::Button> DressSelectButton;
    fw::Ref<fw::GameObject> next;
    fw::Ref<fw::GameObject> back;
    const fw::AudioClip* sound_touch = nullptr;
    std::string nextscene = "Crazylevelscene";
    // Prices in coins, by beast, and what a watched rewarded video pays.
    BeastPrices sharkPrices;
    BeastPrices whalePrices;
    BeastPrices dolphinPrices;
    BeastPrices crocodilePrices;
    int rewardCoins = 0;
    fw::Ref<Celebration> celebration;  // played on a purchase and on a reward

    // Run-time state.
    bool playerselect = false;  // beast browsing (true) or costume view
    bool selectShark = false;   // costume flags: which beast the costume operations act on
    bool selectWhale = false;
    bool selectDolphin = false;
    bool selectCrocodile = false;
    bool bought = false;  // coins already taken for the item on show
    int purchasedplayer2 = 0;
    int purchasedplayer3 = 0;
    int purchasedplayer4 = 0;
    int purchasedShark2 = 0;
    int purchasedShark3 = 0;
    int purchasedWhale2 = 0;
    int purchasedWhale3 = 0;
    int purchasedDolphin2 = 0;
    int purchasedDolphin3 = 0;
    int purchasedCrocodile2 = 0;
    int purchasedCrocodile3 = 0;
    int scorecount = 0;
    int p = 0;  // beast on show
    int q = 0;  // beast shown before it
    float startTime = 0.0f;
    float journeyLength = 0.0f;

    void Start() override;
    void Update() override;

    void nextplayer();
    void backplayer();
    void playerCostume();
    void mainbackbutton();
    void costume1();
    void costume2();
    void costume3();
    void BuyButton();
    void BuyYesButton();
    void OK();
    void popupok();
    void watchVideo();
    void ifVideoWatched();
    void ifVideoNotWatched();
    void playlevel();

    // What the shop sells and what is owned, as the screen last read it.
    const BeastCatalogue& catalogue() const { return catalogue_; }

    static void describe(fw::Registry<gameplay>& r);

private:
    static SharedBeastChoice choice();

    fw::Ref<fw::AudioSource> audio_;

    BeastCatalogue catalogue_{{{
        {{{{}, {"Shark2", &purchasedShark2}, {"Shark3", &purchasedShark3}}},
         sharkPrices,
         Sharks,
         sharkImages,
         CamPos1,
         selectShark},
        {{{{"Player2", &purchasedplayer2}, {"Whale2", &purchasedWhale2}, {"Whale3", &purchasedWhale3}}},
         whalePrices,
         Whales,
         whaleImages,
         CamPos2,
         selectWhale},
        {{{{"Player3", &purchasedplayer3},
           {"Dolphin2", &purchasedDolphin2},
           {"Dolphin3", &purchasedDolphin3}}},
         dolphinPrices,
         Dolphins,
         dolphinImages,
         CamPos3,
         selectDolphin},
        {{{{"Player4", &purchasedplayer4},
           {"Crocodile2", &purchasedCrocodile2},
           {"Crocodile3", &purchasedCrocodile3}}},
         crocodilePrices,
         Crocodiles,
         crocodileImages,
         CamPos4,
         selectCrocodile},
    }}};
    ShopDisplay display_{
        {prices, buy, DressSelectButton, LockedBike, carprice, score, scorecount, sound_touch, audio_},
        catalogue_};
    ShopPurchases purchases_{*this,
                             {bought, scorecount, playerselect, maincanvas, playercustomizecanvas, buycar,
                              notEnoughscr, popup, rewardCoins, celebration},
                             choice(),
                             catalogue_,
                             display_};
    BeastBrowsing browsing_{*this,
                            {cam, speed, Players, customizeImages, next, back, playercustomizecanvas,
                             playerselect, bought, p, q, startTime, journeyLength},
                            choice(),
                            catalogue_,
                            display_};
};
