/*
 * Plays the selection shop through the operations its buttons call and checks models, labels,
 * canvases, stored ownership, coins, camera, ads and sounds. ShopScene builds the whole screen; a
 * test then calls start to seed the store and run the first frame, and press or pressAll for
 * everything after that. Coins and ownership live in the World's settings, the shown beast and
 * costume in the static gameplay::playercount and typecount, which the screen sets back to 0 when
 * it starts. Beasts are indexed from 0 as shark, whale, dolphin and crocodile, but stored keys
 * count from 1: Player2 is the whale, and Whale3 its costume at index 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ads/allads.h"
#include "frontend/celebration.h"
#include "frontend/costume_locks.h"
#include "frontend/frontend_types.h"
#include "frontend/buy_question.h"
#include "frontend/gameplay.h"
#include "heard_cues.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ads/rewarded_video_button.h"
#include "platform/audio/audio_system.h"
#include "platform/reflect/type_registry.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

using namespace fw;

namespace shop_test {

constexpr float kShopFrame = 1.0f / 60.0f;
constexpr int kBeasts = 4;
constexpr int kCostumes = 3;
// The fixture's own prices, unlike the bundled ones, so a price the shop does not read from its
// fields shows: every beast 1250, costumes 2100 and 3400; a watched video pays 700.
constexpr BeastPrices kPrices{1250, 2100, 3400};
constexpr int kReward = 700;

// Puts the beasts 20 units apart on x, far enough that a camera position tells which beast it
// belongs to.
glm::vec3 modelPosition(int beast) {
    return {20.0f * static_cast<float>(beast), 0.0f, 0.0f};
}
// Lines up a beast's costumes behind its model: z is 5, 8 and 11 for costumes 0, 1 and 2.
glm::vec3 costumePosition(int beast, int costume) {
    return modelPosition(beast) + glm::vec3(0.0f, 0.0f, 5.0f + 3.0f * static_cast<float>(costume));
}
// Two units above and six in front of the beast. For the whale that is (20, 2, -6), while its
// costume 0 stands at (20, 0, 5).
glm::vec3 camPoint(int beast) {
    return modelPosition(beast) + glm::vec3(0.0f, 2.0f, -6.0f);
}

// The selection scene as its author lays it out: four beasts in a row, each with three costume
// models and a camera point, the shop's canvases, labels and buttons.
struct ShopScene {
    World world;
    gameplay* shop = nullptr;
    GameObject* camera = nullptr;
    std::vector<GameObject*> players;
    // Indexed by beast first, then by costume, like the sprites.
    std::array<std::vector<GameObject*>, kBeasts> costumes;
    std::array<std::vector<Sprite>, kBeasts> sprites;
    std::vector<Image*> pictures;
    Canvas* mainCanvas = nullptr;
    Canvas* costumePanel = nullptr;
    Canvas* confirmation = nullptr;
    Canvas* notEnough = nullptr;
    Canvas* notice = nullptr;
    GameObject* locked = nullptr;
    GameObject* prices = nullptr;
    GameObject* next = nullptr;
    GameObject* back = nullptr;
    Text* score = nullptr;
    Text* price = nullptr;
    Text* question = nullptr;  // on the confirmation
    Button* buy = nullptr;
    Button* select = nullptr;
    Celebration* stars = nullptr;
    std::vector<GameObject*> costumeLocks;  // on the costume buttons
    AudioClip touch{"touch", 0.1f, ""};

    // The default start is four units behind the whale's camera point, which gives the opening
    // glide a length. Passing camPoint(1) itself makes that length zero.
    explicit ShopScene(glm::vec3 cameraStart = camPoint(1) + glm::vec3(0.0f, 0.0f, -4.0f)) {
        world.scenes().add("MainMenu", 0, {});
        // The load test expects exactly this spelling as the active scene name.
        world.scenes().add("CrazyLevelScene", 3, {});
        // All sprites are created before any is wired up. The shop stores pointers to these
        // elements, and a later push_back could move them and leave those pointers dangling.
        for (int beast = 0; beast < kBeasts; ++beast) {
            for (int costume = 0; costume < kCostumes; ++costume)
                sprites[beast].push_back(
                    {"beast" + std::to_string(beast) + "_" + std::to_string(costume), ""});
        }
        world.construct([&] {
            world.createObject("Allads").addComponent<Allads>();
            camera = &world.createObject("Camera");
            camera->transform.setPosition(cameraStart);
            GameObject& screen = world.createObject("Selection");
            // Has to be set before buildModels and buildControls, since both write through this
            // pointer.
            shop = &screen.addComponent<gameplay>();
            // Starts at half volume so that the first shop test can see the screen set its own
            // source back to full.
            screen.addComponent<AudioSource>().volume = 0.5f;
            shop->cam = camera;
            shop->sound_touch = &touch;
            buildModels();
            buildControls();
        });
    }

    // Creates each beast with its costumes and camera point and hands them to the shop. The shop
    // has separate fields per beast, so arrays of member pointers let one loop fill them all.
    void buildModels() {
        // The order in these three arrays defines the beast index. It must match the order of
        // Players, or one beast would show another's costumes, pictures or camera point.
        const std::array<std::vector<Ref<GameObject>> gameplay::*, kBeasts> costumeLists = {
            &gameplay::Sharks, &gameplay::Whales, &gameplay::Dolphins, &gameplay::Crocodiles};
        const std::array<std::vector<const Sprite*> gameplay::*, kBeasts> pictureLists = {
            &gameplay::sharkImages, &gameplay::whaleImages, &gameplay::dolphinImages,
            &gameplay::crocodileImages};
        const std::array<Ref<GameObject> gameplay::*, kBeasts> points = {
            &gameplay::CamPos1, &gameplay::CamPos2, &gameplay::CamPos3, &gameplay::CamPos4};
        for (int beast = 0; beast < kBeasts; ++beast) {
            players.push_back(&model("Player" + std::to_string(beast), modelPosition(beast)));
            shop->Players.push_back(players.back());
            for (int costume = 0; costume < kCostumes; ++costume) {
                costumes[beast].push_back(&model("Costume" + std::to_string(beast) + std::to_string(costume),
                                                 costumePosition(beast, costume)));
                (shop->*costumeLists[beast]).push_back(costumes[beast].back());
                (shop->*pictureLists[beast]).push_back(&sprites[beast][costume]);
            }
            // Names count from 1, so beast 0 gets CamPos1.
            GameObject& point = world.createObject("CamPos" + std::to_string(beast + 1));
            point.transform.setPosition(camPoint(beast));
            shop->*points[beast] = point;
        }
    }

    // Returns a pivot with its body one unit higher. The camera tests rely on that offset: they
    // measure the circle around the pivot but expect the camera to look at the body.
    GameObject& model(const std::string& name, glm::vec3 position) {
        GameObject& pivot = world.createObject(name);
        pivot.transform.setPosition(position);
        world.createObject("Body", &pivot).transform.localPosition = {0.0f, 1.0f, 0.0f};
        return pivot;
    }

    // Creates canvases, labels and buttons and connects them to the shop. It also adds the two
    // helpers that read the shop: BuyQuestion on the confirmation and CostumeLocks on the costume
    // panel.
    void buildControls() {
        mainCanvas = &canvas("MainCanvas");
        costumePanel = &canvas("CostumePanel");
        confirmation = &canvas("BuyCar");
        question = &world.createObject("Question", &confirmation->gameObject()).addComponent<Text>();
        BuyQuestion& asks = confirmation->gameObject().addComponent<BuyQuestion>();
        asks.shop = shop;
        asks.label = question;
        notEnough = &canvas("NotEnough");
        notice = &canvas("Popup");
        CostumeLocks& locks = costumePanel->gameObject().addComponent<CostumeLocks>();
        locks.shop = shop;
        for (int i = 0; i < kCostumes; ++i) {
            pictures.push_back(&world.createObject("Picture" + std::to_string(i)).addComponent<Image>());
            shop->customizeImages.push_back(pictures.back());
            // Each lock hangs beneath its costume's picture, and the order of the list is the
            // costume index.
            costumeLocks.push_back(&world.createObject("Lock", &pictures.back()->gameObject()));
            locks.locks.push_back(costumeLocks.back());
        }
        stars = &world.createObject("Stars").addComponent<Celebration>();
        // The star test depends on both values: it counts six pieces and runs past 1.5 seconds to
        // see the burst end.
        stars->pieces = 6;
        stars->seconds = 1.5f;
        shop->celebration = stars;
        locked = &world.createObject("Locked");
        // Only this object is hidden in advance. Prices and the two arrows start active, so a test
        // that finds them hidden knows the screen did it.
        locked->SetActive(false);
        prices = &world.createObject("Prices");
        next = &world.createObject("Next");
        back = &world.createObject("Back");
        score = &world.createObject("Score").addComponent<Text>();
        price = &world.createObject("Price").addComponent<Text>();
        buy = &world.createObject("Buy").addComponent<Button>();
        select = &world.createObject("Select").addComponent<Button>();
        shop->maincanvas = mainCanvas;
        shop->playercustomizecanvas = costumePanel;
        shop->buycar = confirmation;
        shop->notEnoughscr = notEnough;
        shop->popup = notice;
        shop->LockedBike = locked;
        shop->prices = prices;
        shop->next = next;
        shop->back = back;
        shop->score = score;
        shop->carprice = price;
        shop->buy = buy;
        shop->DressSelectButton = select;
        // Gives every beast the same three prices through pointers to the four price fields.
        for (BeastPrices gameplay::*beast :
             {&gameplay::sharkPrices, &gameplay::whalePrices, &gameplay::dolphinPrices, &gameplay::crocodilePrices})
            shop->*beast = kPrices;
        shop->rewardCoins = kReward;
    }

    Canvas& canvas(const std::string& name) { return world.createObject(name).addComponent<Canvas>(); }

    // Enters the screen with the given store contents.
    void start(std::vector<std::pair<std::string, int>> stored = {}) {
        // The store is filled before the step because that frame is where the screen first reads
        // coins and ownership.
        for (const auto& [key, value] : stored) world.settings().setInt(key, value);
        world.step(kShopFrame);
    }

    // Presses an operation the way a button binding does, by its name.
    void press(const char* operation) {
        // The call returns an optional message that is set on failure. In a helper like this,
        // ASSERT leaves only press, not the calling test, which then goes on without the frame
        // below.
        const auto failure = TypeInfo::of<gameplay>().call(*shop, operation, {});
        ASSERT_FALSE(failure) << *failure;
        // Each press is followed by one frame, so the checks see the result of the shop's own
        // per-frame work as well, including the camera.
        world.step(kShopFrame);
    }
    void pressAll(std::initializer_list<const char*> operations) {
        for (const char* operation : operations) press(operation);
    }

    // Reads the stored balance, not the label; the two can differ, as the developer key test
    // shows.
    int coins() { return world.settings().getInt("TotalScore"); }
    bool buyShown() const { return buy->gameObject().activeSelf(); }
    bool selectShown() const { return select->gameObject().activeSelf(); }
};

}  // namespace shop_test

using namespace shop_test;

// Checks the opening state with nothing stored: the shark needs no ownership key, so neither a
// price nor a buy button shows. One step onward, the unowned whale shows both.
TEST(Shop, FirstRunOnAnEmptyStoreShowsTheFreeSharkAndLocksTheWhale) {
    ShopScene scene;
    // Static members outlive a scene, so a previous visit can leave them on any beast; starting
    // must put them back to 0.
    gameplay::playercount = 3;  // left over from an earlier visit
    gameplay::typecount = 2;
    scene.start();
    EXPECT_EQ(gameplay::playercount, 0);
    EXPECT_EQ(gameplay::typecount, 0);
    EXPECT_EQ(scene.score->text(), "0");
    EXPECT_TRUE(scene.players[0]->activeSelf());
    for (int beast = 1; beast < kBeasts; ++beast) EXPECT_FALSE(scene.players[beast]->activeSelf());
    for (const auto& models : scene.costumes)
        for (const GameObject* costume : models) EXPECT_FALSE(costume->activeSelf());
    EXPECT_FALSE(scene.buyShown());
    EXPECT_FALSE(scene.prices->activeSelf());
    EXPECT_FALSE(scene.back->activeSelf());
    EXPECT_FALSE(scene.confirmation->enabled());
    EXPECT_FALSE(scene.costumePanel->enabled());

    // Drops earlier sounds so that the single touch of the next press can be counted.
    scene.world.audio().clear();
    scene.press("nextplayer");
    EXPECT_EQ(gameplay::playercount, 1);
    EXPECT_TRUE(scene.locked->activeSelf());
    EXPECT_TRUE(scene.prices->activeSelf());
    EXPECT_EQ(scene.price->text(), "1250");
    EXPECT_TRUE(scene.buyShown());
    EXPECT_FALSE(scene.selectShown());
    EXPECT_TRUE(scene.back->activeSelf());
    EXPECT_TRUE(scene.players[1]->activeSelf());
    EXPECT_FALSE(scene.players[0]->activeSelf());
    EXPECT_EQ(scene.pictures[2]->sprite, &scene.sprites[1][2]);
    // Checked with ASSERT because the next line indexes the first entry.
    ASSERT_EQ(scene.world.audio().played().size(), 1u);
    EXPECT_FLOAT_EQ(scene.world.audio().played()[0].volume, 0.4f) << "the screen resets its source to full";
}

// The same button does two jobs. The first playerCostume press opens the costume view; the second,
// with an owned costume on show, requests the ad and loads the level select.
TEST(Shop, SelectAndPlayRequestTheFacebookInterstitialAndLoadTheLevelSelect) {
    ShopScene scene;
    // Player3 owns the dolphin and Dolphin2 its costume at index 1, which the costume2 button
    // shows and typecount reports as 1.
    scene.start({{"Player3", 1}, {"Dolphin2", 1}});
    scene.pressAll({"nextplayer", "nextplayer", "playerCostume"});
    EXPECT_FALSE(scene.shop->playerselect);
    EXPECT_TRUE(scene.costumes[2][0]->activeSelf());
    EXPECT_FALSE(scene.players[2]->activeSelf());
    // A changed time scale lets the check after the load show that it is put back to 1.
    scene.world.time().setTimeScale(0.5f);
    scene.press("costume2");
    EXPECT_TRUE(scene.selectShown());
    EXPECT_EQ(scene.world.ads().count(AdRequestKind::Interstitial, AdNetwork::Facebook), 0);
    scene.press("playerCostume");
    EXPECT_EQ(scene.world.ads().count(AdRequestKind::Interstitial, AdNetwork::Facebook), 1);
    EXPECT_EQ(scene.world.scenes().activeSceneName(), "CrazyLevelScene");
    EXPECT_FLOAT_EQ(scene.world.time().timeScale(), 1.0f);
    EXPECT_EQ(gameplay::playercount, 2) << "the dolphin races";
    EXPECT_EQ(gameplay::typecount, 1) << "in costume 1";
}

// The confirmation names what Yes buys and what it costs: the beast on show in browsing (also when Back
// left a costume flag set), the costume picked in the costume view; closed and opened again on another
// item, it asks about that one.
TEST(Shop, TheConfirmationNamesTheItemAndItsPrice) {
    // Lists the presses that lead to an item and the question expected for it. Two cases first
    // open the confirmation and close it with OK, to show that the old question is not kept.
    struct Case {
        std::vector<const char*> toItem;
        const char* question;
    };
    const std::vector<Case> cases = {
        {{"nextplayer"}, "Buy the Whale for 1250 coins?"},
        {{"nextplayer", "nextplayer", "nextplayer"}, "Buy the Crocodile for 1250 coins?"},
        {{"nextplayer", "nextplayer", "backplayer"}, "Buy the Whale for 1250 coins?"},
        {{"playerCostume", "costume3"}, "Buy the Shark's costume 3 for 3400 coins?"},
        {{"nextplayer", "nextplayer", "playerCostume", "costume2"}, "Buy the Dolphin's costume 2 for 2100 coins?"},
        {{"nextplayer", "BuyButton", "OK", "nextplayer", "nextplayer"}, "Buy the Crocodile for 1250 coins?"},
        {{"playerCostume", "costume2", "BuyButton", "OK", "costume3"}, "Buy the Shark's costume 3 for 3400 coins?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ShopScene scene;
        // 9000 coins cover the dearest item at 3400, so every case gets the confirmation and not
        // the notice about missing coins. Owning the dolphin lets its costume view open.
        scene.start({{"TotalScore", 9000}, {"Player3", 1}});
        for (const char* step : c.toItem) scene.press(step);
        scene.press("BuyButton");
        ASSERT_TRUE(scene.confirmation->enabled());
        EXPECT_EQ(scene.question->text(), c.question);
    }
}

// Tests both sides of the limit: a balance equal to the price is enough, one coin less is not. The
// case names count costumes by index, so costume 1 is reached with the costume2 button.
TEST(Shop, PurchasesNeedTheFullPriceAndChargeItExactly) {
    struct Case {
        const char* name;
        int coins;
        bool whaleOwned;
        std::vector<const char*> toItem;  // from screen start to the item on show
        const char* shownPrice;
        bool confirmation;
        const char* key;  // stored as owned after Yes
    };
    const std::vector<Case> cases = {
        {"whale with exactly its price", 1250, false, {"nextplayer"}, "1250", true, "Player2"},
        {"whale with one coin less", 1249, false, {"nextplayer"}, "1250", false, nullptr},
        {"whale costume 1 with exactly its price",
         2100,
         true,
         {"nextplayer", "playerCostume", "costume2"},
         "2100",
         true,
         "Whale2"},
        {"whale costume 2 with one coin less",
         3399,
         true,
         {"nextplayer", "playerCostume", "costume3"},
         "3400",
         false,
         nullptr},
        {"whale costume 2 with exactly its price",
         3400,
         true,
         {"nextplayer", "playerCostume", "costume3"},
         "3400",
         true,
         "Whale3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopScene scene;
        // A whale that is not owned is stored as 0 here, which must behave like a missing key.
        scene.start({{"TotalScore", c.coins}, {"Player2", c.whaleOwned ? 1 : 0}});
        for (const char* step : c.toItem) scene.press(step);
        EXPECT_EQ(scene.price->text(), c.shownPrice);
        scene.press("BuyButton");
        EXPECT_EQ(scene.confirmation->enabled(), c.confirmation);
        // Exactly one of the two canvases may open, whichever way the comparison goes.
        EXPECT_EQ(scene.notEnough->enabled(), !c.confirmation);
        EXPECT_FALSE(scene.mainCanvas->enabled());
        if (!c.confirmation) {
            EXPECT_EQ(scene.coins(), c.coins) << "nothing is charged";
            // A refused purchase has no confirmation to answer and its key is null, so the rest
            // does not apply.
            continue;
        }
        scene.press("BuyYesButton");
        EXPECT_EQ(scene.world.settings().getInt(c.key), 1);
        // In every confirmed case the starting balance equals the price, so an exact charge leaves
        // 0.
        EXPECT_EQ(scene.coins(), 0);
        EXPECT_EQ(scene.score->text(), "0");
        EXPECT_FALSE(scene.confirmation->enabled());
        EXPECT_TRUE(scene.mainCanvas->enabled());
        EXPECT_TRUE(scene.selectShown());
        EXPECT_FALSE(scene.buyShown());
    }
}

// The second purchase starts from the balance the first one left: 6000 - 2100 = 3900, then 3900 -
// 3400 = 500. The costume view stays open between them.
TEST(Shop, BuyingCostumeOneThenCostumeTwoChargesBoth) {
    ShopScene scene;
    scene.start({{"TotalScore", 6000}});
    scene.pressAll({"playerCostume", "costume2", "BuyButton", "BuyYesButton"});
    EXPECT_EQ(scene.coins(), 3900);
    scene.pressAll({"costume3", "BuyButton", "BuyYesButton"});
    EXPECT_EQ(scene.coins(), 500);
    EXPECT_EQ(scene.world.settings().getInt("Shark2"), 1);
    EXPECT_EQ(scene.world.settings().getInt("Shark3"), 1);
    EXPECT_EQ(scene.score->text(), "500");
    EXPECT_TRUE(scene.costumes[0][2]->activeSelf());
    EXPECT_FALSE(scene.costumes[0][1]->activeSelf());
}

// The developer key adds 1000 per press: 100 becomes 1100 in the store and in scorecount, while
// the label keeps showing 100. The reward of 700 then brings both store and label to 1800.
TEST(Shop, DeveloperKeyAddsCoinsWithoutRefreshingTheLabelAndTheRewardRefreshesIt) {
    ShopScene scene;
    scene.start({{"TotalScore", 100}});
    scene.world.input().pressKey(KeyCode::M);
    scene.world.step(kShopFrame);
    scene.world.step(kShopFrame);  // held, not pressed again
    scene.world.input().releaseKey(KeyCode::M);
    scene.world.step(kShopFrame);
    EXPECT_EQ(scene.coins(), 1100);
    EXPECT_EQ(scene.shop->scorecount, 1100);
    EXPECT_EQ(scene.score->text(), "100");
    scene.press("ifVideoWatched");
    EXPECT_EQ(scene.coins(), 1800);
    EXPECT_EQ(scene.score->text(), "1800");
}

// Goes through the real button and ad layer instead of calling the shop directly. Watching to the
// end adds 700 coins; closing early adds none, but both bring the main canvas back.
TEST(Shop, RewardedVideoOutcomeReachesTheShopThroughItsButton) {
    struct Case {
        const char* name;
        bool closedEarly;
        int coins;
        const char* label;
    };
    for (const Case& c : {Case{"watched", false, 1700, "1700"}, Case{"closed early", true, 1000, "1000"}}) {
        SCOPED_TRACE(c.name);
        ShopScene scene;
        auto& offer = scene.world.createObject("WatchVideo").addComponent<RewardedVideoButton>();
        GameObject& screen = scene.shop->gameObject();
        // Each binding names the target object, the component type and the operation, so renaming
        // any of them in the shop breaks the link only at run time.
        offer.onWatched = {{screen, "gameplay", "ifVideoWatched", {}}};
        offer.onNotWatched = {{screen, "gameplay", "ifVideoNotWatched", {}}};
        scene.start({{"TotalScore", 1000}});
        // 1000 coins against a price of 3400 opens the notice that the video outcome must close
        // again.
        scene.pressAll({"playerCostume", "costume3", "BuyButton"});
        ASSERT_TRUE(scene.notEnough->enabled());
        offer.Show();
        ASSERT_TRUE(scene.world.ads().shownAd());
        if (c.closedEarly) scene.world.ads().closeRewardedVideo();
        // Runs half a second past the video's length, so a video that was not closed early has
        // ended by itself.
        scene.world.run(scene.world.ads().rewardedVideoSeconds + 0.5f, 10.0f);
        EXPECT_EQ(scene.coins(), c.coins);
        EXPECT_EQ(scene.score->text(), c.label);
        EXPECT_FALSE(scene.notEnough->enabled());
        EXPECT_TRUE(scene.mainCanvas->enabled());
    }
}

// A stored value that is neither 0 nor 1 counts as neither locked nor owned. The controls keep
// what the shark left: select shown, buy and prices hidden, and a price label that was never
// filled.
TEST(Shop, UnknownStoredOwnershipLeavesTheControlsAsTheyWere) {
    ShopScene scene;
    scene.start({{"Player2", 2}});
    scene.press("nextplayer");
    EXPECT_FALSE(scene.buyShown());
    EXPECT_TRUE(scene.selectShown());
    EXPECT_FALSE(scene.prices->activeSelf());
    EXPECT_EQ(scene.price->text(), "");
}

// After going back to the whale, the shop still browses, since playerselect is true, yet
// selectWhale is set as in the costume view. The rest of the test pins down what this mixed state
// does to camera, panel and purchase.
TEST(Shop, BackLandingOnTheWhaleSetsItsCostumeFlagInBrowsing) {
    ShopScene scene;
    scene.start({{"TotalScore", 1500}});
    // Until the opening glide has ended the camera does not jump to a beast's point, and the
    // positions below would not hold.
    scene.world.run(3.0f);  // the glide is over
    scene.pressAll({"nextplayer", "nextplayer", "backplayer"});
    EXPECT_TRUE(scene.shop->playerselect);
    EXPECT_TRUE(scene.shop->selectWhale);
    EXPECT_FALSE(scene.shop->selectDolphin);
    EXPECT_TRUE(scene.players[1]->activeSelf());
    EXPECT_FALSE(scene.players[2]->activeSelf());

    // Each frame the camera jumps to the whale's point, then circles costume model 0 of the whale.
    const glm::vec3 centre = costumePosition(1, 0);
    const glm::vec3 cameraAt = scene.camera->transform.position();
    // Circling keeps the distance to the pivot: from (20, 2, -6) to (20, 0, 5) that is the root of
    // 125, about 11.18.
    EXPECT_NEAR(glm::distance(cameraAt, centre), glm::distance(camPoint(1), centre), 1e-3f);
    // Shows that the camera has left the point at all; the distance alone would also fit a camera
    // that stood still.
    EXPECT_GT(glm::distance(cameraAt, camPoint(1)), 1e-3f);
    const glm::vec3 toBody = glm::normalize(centre + glm::vec3(0, 1, 0) - cameraAt);
    // A dot product above 0.999 means the view is within about 2.6 degrees of the body.
    EXPECT_GT(glm::dot(scene.camera->transform.forward(), toBody), 0.999f);

    scene.press("BuyButton");
    EXPECT_TRUE(scene.confirmation->enabled());
    EXPECT_TRUE(scene.costumePanel->enabled()) << "behind the confirmation";
    EXPECT_FALSE(scene.buyShown());
    EXPECT_TRUE(scene.selectShown());
    scene.press("BuyYesButton");
    EXPECT_EQ(scene.world.settings().getInt("Player2"), 1);
    // 1500 - 1250 = 250, so Yes charged for the whale itself and not for one of its costumes,
    // despite the flag.
    EXPECT_EQ(scene.coins(), 250);
    EXPECT_TRUE(scene.costumePanel->enabled());
    EXPECT_TRUE(scene.shop->playerselect);
    // With the flag set, a costume button works straight from browsing and replaces the beast's
    // model with the costume's.
    scene.press("costume2");
    EXPECT_FALSE(scene.players[1]->activeSelf());
    EXPECT_TRUE(scene.costumes[1][1]->activeSelf());
}

// Repeats one walk for each beast to catch a list, flag or key that belongs to another. The
// costume at index 2 is stored as bought and the one at index 1 is not, so both kinds of controls
// appear.
TEST(Shop, EachBeastsCostumeViewUsesItsOwnModelsPicturesPointAndKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;  // the beast owned, its costume 2 bought
    };
    // The shark has no Player key here, because it can be used without one; the others must be
    // owned before their costume view opens.
    const std::array<Case, kBeasts> cases = {{{"shark", {{"Shark3", 1}}},
                                              {"whale", {{"Player2", 1}, {"Whale3", 1}}},
                                              {"dolphin", {{"Player3", 1}, {"Dolphin3", 1}}},
                                              {"crocodile", {{"Player4", 1}, {"Crocodile3", 1}}}}};
    const std::array<bool gameplay::*, kBeasts> flags = {
        &gameplay::selectShark, &gameplay::selectWhale, &gameplay::selectDolphin, &gameplay::selectCrocodile};
    for (int beast = 0; beast < kBeasts; ++beast) {
        SCOPED_TRACE(cases[beast].name);
        ShopScene scene;
        scene.start(cases[beast].stored);
        // One press per index: none for the shark, three for the crocodile. Beasts that are not
        // owned can still be paged past.
        for (int page = 0; page < beast; ++page) scene.press("nextplayer");
        scene.press("playerCostume");
        EXPECT_TRUE(scene.costumes[beast][0]->activeSelf());
        EXPECT_FALSE(scene.players[beast]->activeSelf());
        // Exactly one flag may be set, the one of the beast on show.
        for (int kind = 0; kind < kBeasts; ++kind) EXPECT_EQ(scene.shop->*flags[kind], kind == beast);
        for (int i = 0; i < kCostumes; ++i) EXPECT_EQ(scene.pictures[i]->sprite, &scene.sprites[beast][i]);

        // Set on the beast's own point, the camera circles that beast's costume model.
        const glm::vec3 centre = costumePosition(beast, 0);
        const glm::vec3 cameraAt = scene.camera->transform.position();
        EXPECT_NEAR(glm::distance(cameraAt, centre), glm::distance(camPoint(beast), centre), 1e-3f);
        const glm::vec3 toBody = glm::normalize(centre + glm::vec3(0, 1, 0) - cameraAt);
        EXPECT_GT(glm::dot(scene.camera->transform.forward(), toBody), 0.999f);

        scene.press("costume2");
        EXPECT_EQ(scene.price->text(), "2100");
        EXPECT_TRUE(scene.buyShown());
        EXPECT_TRUE(scene.locked->activeSelf());
        scene.press("costume3");
        EXPECT_TRUE(scene.selectShown());
        EXPECT_FALSE(scene.buyShown());
        EXPECT_TRUE(scene.costumes[beast][2]->activeSelf());
        EXPECT_FALSE(scene.costumes[beast][1]->activeSelf());

        scene.press("mainbackbutton");
        for (int kind = 0; kind < kBeasts; ++kind)
            EXPECT_EQ(scene.players[kind]->activeSelf(), kind == beast);
        // The ends of the row hide the arrow that would lead out of it: back on the shark, next on
        // the crocodile.
        EXPECT_EQ(scene.back->activeSelf(), beast != 0);
        EXPECT_EQ(scene.next->activeSelf(), beast != kBeasts - 1);
    }
}

// The same button works in two stages: the first press returns from the costume view to browsing
// on the same beast, the second loads the main menu.
TEST(Shop, BackButtonLeavesTheCostumeViewThenTheScreen) {
    ShopScene scene;
    scene.start({{"Player3", 1}});
    scene.pressAll({"nextplayer", "nextplayer", "playerCostume"});
    EXPECT_TRUE(scene.costumePanel->enabled());
    EXPECT_FALSE(scene.next->activeSelf());
    EXPECT_FALSE(scene.back->activeSelf());

    // The camera circles the dolphin's costume at 10 degrees a second.
    const glm::vec3 centre = costumePosition(2, 0);
    scene.world.run(1.0f);
    const glm::vec3 from = glm::normalize(camPoint(2) - centre);
    const glm::vec3 to = glm::normalize(scene.camera->transform.position() - centre);
    // The press that opened the view has already run one frame, worth about 0.17 degrees, which
    // the tolerance of half a degree absorbs.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(from, to))), 10.0f, 0.5f);

    scene.pressAll({"costume3", "mainbackbutton"});
    // costume3 had moved typecount to 2; leaving the view puts it back to the first costume.
    EXPECT_EQ(gameplay::typecount, 0);
    EXPECT_TRUE(scene.shop->playerselect);
    EXPECT_FALSE(scene.shop->selectDolphin);
    EXPECT_FALSE(scene.costumePanel->enabled());
    EXPECT_TRUE(scene.next->activeSelf());
    EXPECT_TRUE(scene.back->activeSelf());
    EXPECT_EQ(gameplay::playercount, 2) << "browsing resumes on the same beast";
    for (int beast = 0; beast < kBeasts; ++beast) EXPECT_EQ(scene.players[beast]->activeSelf(), beast == 2);
    for (const GameObject* costume : scene.costumes[2]) EXPECT_FALSE(costume->activeSelf());
    // No load has finished yet, so the first press stayed within this screen.
    EXPECT_EQ(scene.world.scenes().loadsCompleted(), 0);

    scene.press("mainbackbutton");
    EXPECT_EQ(scene.world.scenes().activeSceneName(), "MainMenu");
}

// The platform is set before the screen starts. On desktop the active scene name stays empty,
// meaning that nothing was loaded.
TEST(Shop, SystemBackKeyLeavesOnlyOnAndroid) {
    for (const RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer}) {
        const bool android = platform == RuntimePlatform::Android;
        SCOPED_TRACE(android ? "Android" : "desktop");
        ShopScene scene;
        scene.world.application().platform = platform;
        scene.start();
        scene.world.input().pressKey(KeyCode::Escape);
        scene.world.step(kShopFrame);
        EXPECT_EQ(scene.world.scenes().activeSceneName(), android ? "MainMenu" : "");
    }
}

// The opening glide applies once; after it the camera is placed directly on each beast's point.
TEST(Shop, CameraGlidesOnceFromScreenStartThenJumps) {
    ShopScene scene;  // 4 units from the whale's point at speed 2: a 2 s glide
    scene.start();
    const float startGap = glm::distance(scene.camera->transform.position(), camPoint(0));
    // Half a second at speed 2 covers 1 of the 4 units, so the camera must be closer than at the
    // start but not yet there.
    scene.world.run(0.5f);
    const float gap = glm::distance(scene.camera->transform.position(), camPoint(0));
    EXPECT_GT(gap, 0.1f);
    EXPECT_LT(gap, startGap);
    // Together with the half second before, this goes past the 2 seconds of the glide, so the next
    // press must jump within its single frame.
    scene.world.run(2.0f);
    scene.press("nextplayer");
    EXPECT_NEAR(glm::distance(scene.camera->transform.position(), camPoint(1)), 0.0f, 1e-4f);
}

// Starting on the whale's point makes the glide length 0, which leaves nothing to divide the
// travelled distance by. The camera must then stand on the shark's point, 20 units away, after the
// first frame.
TEST(Shop, CameraAuthoredOnTheWhalePointCountsTheGlideAsDone) {
    ShopScene scene(camPoint(1));
    scene.start();
    EXPECT_EQ(scene.shop->journeyLength, 0.0f);
    const glm::vec3 cameraAt = scene.camera->transform.position();
    EXPECT_NEAR(glm::distance(cameraAt, camPoint(0)), 0.0f, 1e-4f) << cameraAt.x << "," << cameraAt.y;
}

// Looks the screens up by the names content uses for them. A renamed or unregistered component
// fails here with its name in the message.
TEST(FrontendTypes, ContentNamesEveryScreenComponent) {
    TypeRegistry types;
    registerFrontendTypes(types);
    for (const char* name :
         {"gameplay", "PrivacyPolicy", "loadingscene", "VideoLogo", "mainmenu", "Tutorials"}) {
        const TypeInfo* info = types.find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isComponent()) << name;
    }
    EXPECT_EQ(types.find("gameplay")->field("nextscene")->defaultValue, "Crazylevelscene");
}

namespace {

// Counts the pieces that are active now; the objects remain children after a burst, so the number
// of children alone says nothing about it.
int starsShown(const Celebration& stars) {
    int shown = 0;
    for (const GameObject* star : stars.gameObject().children()) shown += star->activeSelf() ? 1 : 0;
    return shown;
}

}  // namespace

// Sound and stars must follow a change in coins or ownership and stay out of a refused purchase.
// The balance goes from 1600, too little for the 3400 costume, to 2300 with the reward.
TEST(Shop, APurchaseAndARewardAreHeardAndSeenAndABuyThatCannotBePaidIsNot) {
    ShopScene scene;
    const HeardCues cues(scene.world.audio());
    scene.start({{"TotalScore", 1600}});
    EXPECT_EQ(scene.stars->gameObject().children().size(), 6u);
    scene.pressAll({"playerCostume", "costume3", "BuyButton"});  // 3,000 coins: not enough
    EXPECT_EQ(scene.world.audio().count("purchase"), 0u);
    EXPECT_FALSE(scene.stars->playing());
    EXPECT_EQ(starsShown(*scene.stars), 0);

    scene.press("ifVideoWatched");
    EXPECT_EQ(scene.world.audio().count("reward"), 1u);
    EXPECT_TRUE(scene.stars->playing());
    EXPECT_EQ(starsShown(*scene.stars), 6);
    // Real time carries the burst on under a paused game; it ends after its length.
    scene.world.time().setTimeScale(0.0f);
    // A reference to the live image next to a copy of its rectangle, so the later comparison sees
    // the movement.
    const Image& first = *scene.stars->gameObject().children()[0]->getComponent<Image>();
    const glm::vec4 thrownFrom = first.screenRect;
    scene.world.run(0.5f);
    EXPECT_NE(first.screenRect, thrownFrom) << "the stars fly";
    // 0.5 + 1.1 = 1.6 seconds, just beyond the burst's 1.5.
    scene.world.run(1.1f);
    EXPECT_FALSE(scene.stars->playing());
    EXPECT_EQ(starsShown(*scene.stars), 0);
    scene.world.time().setTimeScale(1.0f);

    // 2300 coins now cover the price of 2100, so this purchase goes through.
    scene.pressAll({"costume2", "BuyButton", "BuyYesButton"});  // 2,000 of the 2,100
    EXPECT_EQ(scene.world.audio().count("purchase"), 1u);
    EXPECT_TRUE(scene.stars->playing());
}

// Follows the locks as the beast on show changes and after a purchase. Index 0 stands for the
// beast itself, so its lock depends on the Player key, the others on the costume keys.
TEST(Shop, EachCostumeButtonShowsALockUntilItsCostumeIsOwned) {
    const auto locksShown = [](const ShopScene& scene) {
        std::vector<bool> shown;
        for (const GameObject* lock : scene.costumeLocks) shown.push_back(lock->activeSelf());
        return shown;
    };
    using Shown = std::vector<bool>;
    ShopScene scene;
    // 2100 coins pay for exactly one costume at index 1. Player3 is absent, so the dolphin itself
    // counts as not owned.
    scene.start({{"TotalScore", 2100}, {"Player2", 1}, {"Whale3", 1}, {"Dolphin2", 2}});
    // The parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(locksShown(scene), (Shown{false, true, true})) << "the shark's first costume is free";

    scene.pressAll({"playerCostume", "costume2", "BuyButton", "BuyYesButton"});
    EXPECT_EQ(locksShown(scene), (Shown{false, false, true})) << "bought";

    scene.pressAll({"mainbackbutton", "nextplayer"});
    // Player2 opens the first, Whale2 is missing and Whale3 is stored, which gives unlocked,
    // locked, unlocked.
    EXPECT_EQ(locksShown(scene), (Shown{false, true, false})) << "the whale on show";
    scene.pressAll({"nextplayer"});
    EXPECT_EQ(locksShown(scene), (Shown{true, false, true})) << "the dolphin: a stored 2 is not a lock";
    scene.pressAll({"backplayer"});
    EXPECT_EQ(locksShown(scene), (Shown{false, true, false})) << "Back flags the whale";
}
