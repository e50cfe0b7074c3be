#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "run_event.h"

namespace fw {
class GameObject;
class World;
}  // namespace fw

// Tells a newcomer what is happening in a run, one readable line per notable event: scenes loaded,
// pop-ups and stages shown, countdown texts, pauses, ad requests, coins and other saves, log lines,
// the bot's and the script's actions, and how each level ended.
class ProgressPrinter {
public:
    ProgressPrinter(std::ostream& out, const fw::World& world) : out_(out), world_(world) {}

    void show(const RunEvent& event);

private:
    std::optional<std::string> describe(const RunEvent& event);
    std::optional<std::string> describeShown(const std::string& path) const;
    std::optional<std::string> describePopUp(const fw::GameObject& object) const;
    std::optional<std::string> describeStage(const fw::GameObject& object) const;
    std::optional<std::string> describeFrontEnd(const fw::GameObject& object) const;
    std::optional<std::string> describeText(const RunEvent& event) const;
    std::optional<std::string> describeTimeScale(float scale);
    static std::string describeSetting(const RunEvent& event);
    static std::string describeAd(const RunEvent& event);
    static std::string describeScript(const RunEvent& event);

    std::ostream& out_;
    const fw::World& world_;
    float timeScale_ = 1.0f;
};
