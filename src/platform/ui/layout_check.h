#pragma once

#include <string>
#include <vector>

namespace fw {

class LabelFit;
class World;

// What a player would find wrong with the screen as it is laid out now: two buttons within reach
// that overlap, a button over a picture of its pop-up or page, or a button that sticks out of the panel
// it sits on (the nearest object above it
// with an image, else its canvas, which spans the screen). Buttons under a shown modal image are out
// of reach and not checked; buttons without a size of their own are not pressable and not checked.
// Given the font's measures, it also finds a button's label (or a full-screen ad's close label) that
// breaks onto a second line, and any label with a word too wide for it, which breaks the word apart.
class LayoutCheck {
public:
    // One line per fault, naming the objects by path; empty when the screen is sound.
    static std::vector<std::string> faults(const World& world);
    static std::vector<std::string> faults(const World& world, LabelFit& labels);
};

}  // namespace fw
