#pragma once

#include <vector>

#include "frontend/beast_catalogue.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class ShopDisplay;

namespace fw {
class Canvas;
class Component;
class Image;
class Transform;
}  // namespace fw

// Looking at the beasts in the selection screen: paging through the four beasts with Next and Back,
// the costume view of one beast with its three costume buttons, and the camera that glides to each
// beast's point and circles the costume on show.
class BeastBrowsing {
public:
    // The selection screen's fields this works on.
    struct Stage {
        fw::Ref<fw::GameObject>& cam;
        const float& speed;
        std::vector<fw::Ref<fw::GameObject>>& players;  // plain models, index = beast kind
        std::vector<fw::Ref<fw::Image>>& costumeButtons;
        fw::Ref<fw::GameObject>& next;
        fw::Ref<fw::GameObject>& back;
        fw::Ref<fw::Canvas>& costumePanel;
        bool& browsing;  // playerselect
        bool& bought;
        int& shown;     // p
        int& previous;  // q
        float& startTime;
        float& journeyLength;
    };

    BeastBrowsing(fw::Component& owner, Stage stage, SharedBeastChoice choice,
                  const BeastCatalogue& catalogue, const ShopDisplay& display)
        : owner_(owner), stage_(stage), choice_(choice), catalogue_(catalogue), display_(display) {}

    // The glide's length is measured to the whale's point, whichever point the camera heads for.
    void startGlide();
    // Every model hidden but the shark's; no costume panel, price, Buy or Back.
    void showFirstBeast() const;
    // The browsing camera, then the orbit around every flagged beast's costume.
    void moveCamera() const;

    void nextBeast();
    void previousBeast();
    void openCostumeView();
    void closeCostumeView();
    void pickCostume(int costume);

private:
    float glideProgress() const;
    void glideCamera(fw::Transform& camera) const;
    void orbitCostume(int beast, fw::Transform& camera) const;
    void placeCamera(int beast) const;
    void hideAllModels() const;
    void refreshBeastOnShow(int beast) const;
    void setCostumeButtonPictures(int beast) const;
    void showCostume(int beast) const;
    void showModel(int beast, bool shown) const;

    fw::Component& owner_;
    Stage stage_;
    SharedBeastChoice choice_;
    const BeastCatalogue& catalogue_;
    const ShopDisplay& display_;
};
