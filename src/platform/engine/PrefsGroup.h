#pragma once

namespace engine {

class Prefs;

// Holds the store's saves while it lives: every save asked for meanwhile is made once, when
// the outermost group ends, in one transaction. Changes that belong together (pay and own,
// unlock and reward, a trial's choice and its flags) are written inside one group, so a
// process killed between them finds either all of them on disk or none.
class PrefsGroup {
public:
  // Begins a group on the process-wide store.
  PrefsGroup();
  // Begins a group on `prefs`.
  explicit PrefsGroup(Prefs& prefs);
  // Ends the group; the outermost commits.
  ~PrefsGroup();
  PrefsGroup(const PrefsGroup&) = delete;
  PrefsGroup& operator=(const PrefsGroup&) = delete;

private:
  Prefs& prefs_;  // the store whose saves wait
};

}  // namespace engine
