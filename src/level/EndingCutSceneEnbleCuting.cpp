/*
 * Reads the selected level from the preferences and activates the character at that index, leaving
 * the others as they are.
 */
#include "level/EndingCutSceneEnbleCuting.h"

#include "core/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

void EndingCutSceneEnbleCuting::start() {
  CharacterNo = engine::Prefs::instance().getInt(PrefKeys::SelectedLevel);
  // The range is tested before the entry is read: with three characters, -1 and 3 both end here
  // with an error, as does an empty slot.
  if (CharacterNo < 0 || std::size_t(CharacterNo) >= Character.size() || !Character[std::size_t(CharacterNo)]) {
    engine::Log::error("EndingCutSceneEnbleCuting: no ending customer " + std::to_string(CharacterNo));
    return;
  }
  Character[std::size_t(CharacterNo)]->setActive(true);
}

static const bool registered = engine::reflect::type<EndingCutSceneEnbleCuting>("EndingCutSceneEnbleCuting")
                                   .field("Character", &EndingCutSceneEnbleCuting::Character)
                                   .field("CharacterNo", &EndingCutSceneEnbleCuting::CharacterNo)
                                   .done();
