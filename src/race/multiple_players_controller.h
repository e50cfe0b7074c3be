#pragma once

#include <vector>

#include "platform/reflect/registry.h"
#include "platform/render/material.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/person_cam_settings.h"

// Puts the beast chosen in the shop into the race, dressed in the chosen costume and framed by that
// beast's own chase-camera settings. Sits on the level game manager's object; the selection happens
// when it is created, before any race component starts.
class MultiplePlayersController : public fw::Component {
public:
    fw::Ref<fw::GameObject> playerCamera;          // carries the chase camera
    std::vector<fw::Ref<fw::GameObject>> Players;  // index = beast kind
    // The costumes of beast kinds 0 to 3, indexed by costume.
    std::vector<const fw::Material*> playerOne;
    std::vector<const fw::Material*> playerTwo;
    std::vector<const fw::Material*> playerThree;
    std::vector<const fw::Material*> playerFour;
    std::vector<PersonSpecCamSettings> camSettings;
    bool useInApp = false;
    int number = 0;  // index in Players of the current player beast

    // The controller on the level game manager's object, if any.
    static MultiplePlayersController* ofGameManager();

    void Awake() override;

    void getPlayer(int no);
    fw::GameObject* getCurrentPlayer();
    void getNewPlayer();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<MultiplePlayersController>(); }
    static void describe(fw::Registry<MultiplePlayersController>& r);

private:
    static constexpr int kCostumes = 3;

    bool hasPlayer(int no) const;
    void dress(int kind, int costume) const;
    const std::vector<const fw::Material*>* costumesOf(int kind) const;
    void frameCamera(int no) const;
};
