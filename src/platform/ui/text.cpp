#include "platform/ui/text.h"

#include "platform/world/world.h"

namespace fw {

void Text::describe(Registry<Text>& r) {
    r.purpose("A text label on screen.");
    r.field("text", &Text::text_);
    r.field("color", &Text::color);
    r.field("fontSize", &Text::fontSize);
    r.field("screenRect", &Text::screenRect);
    r.operation("setText", &Text::setText);
}

void Text::setText(std::string_view text) {
    if (text_ == text) return;
    text_ = text;
    // The record is only built for a trace that listens: a label may change every few frames.
    const Trace& trace = world().trace();
    if (trace.enabled()) trace.emit("text", {{"object", gameObject().path()}, {"text", text_}});
}

}  // namespace fw
