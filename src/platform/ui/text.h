#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// A text label on screen.
class Text final : public Behaviour<Text, "Text"> {
public:
    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    glm::vec4 color{1.0f};
    int fontSize = 24;
    glm::vec4 screenRect{0.0f};  // where it is drawn (see ScreenLayout); no size: its object's rectangle

    static void describe(Registry<Text>& r);

private:
    std::string text_;
};

}  // namespace fw
