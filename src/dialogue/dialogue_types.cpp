/*
 * Registers the two conversation components, DialogController and PlayerTalk, with the registry
 * passed in.
 */
#include "dialogue/dialogue_types.h"

#include "dialogue/dialog_controller.h"
#include "dialogue/player_talk.h"
#include "platform/reflect/type_registry.h"

void registerDialogueTypes(fw::TypeRegistry& types) {
    types.add<DialogController>();
    types.add<PlayerTalk>();
}
