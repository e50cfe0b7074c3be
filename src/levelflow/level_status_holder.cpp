/*
 * Fills a level entry from its three values, taking the number unchecked, and registers the same
 * three fields by name for reflection.
 */
#include "levelflow/level_status_holder.h"

#include <utility>

LevelStatusHolder::LevelStatusHolder(State entryState, int levelNumber, fw::Ref<fw::GameObject> object)
    : state(entryState), number(levelNumber), levelObject(std::move(object)) {}

void LevelStatusHolder::describe(fw::Registry<LevelStatusHolder>& r) {
    r.field("state", &LevelStatusHolder::state);
    r.field("number", &LevelStatusHolder::number);
    r.field("levelObject", &LevelStatusHolder::levelObject);
}
