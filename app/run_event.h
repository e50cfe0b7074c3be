#pragma once

#include <string>

#include <nlohmann/json.hpp>

// One notable thing that happened during a run, stamped with when: engine trace events ("shown",
// "text", "scene_loaded", "sound", "ad_request"...), log lines ("log"), settings writes ("setting",
// "settings_cleared") and the runner's own reports ("script", "bot").
struct RunEvent {
    std::string kind;
    nlohmann::json fields;  // an object
    float time = 0.0f;      // game time
    double realTime = 0.0;  // unscaled seconds since the run began
    int frame = 0;
};
