/*
 * Begins a store's group on construction and ends it on destruction, so early returns end it too.
 */
#include "platform/engine/PrefsGroup.h"

#include "platform/engine/Prefs.h"

namespace engine {

PrefsGroup::PrefsGroup() : PrefsGroup(Prefs::instance()) {}

PrefsGroup::PrefsGroup(Prefs& prefs) : prefs_(prefs) { prefs_.beginGroup(); }

PrefsGroup::~PrefsGroup() { prefs_.endGroup(); }

}  // namespace engine
