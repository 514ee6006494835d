#include "web/WebStorage.h"

#include <emscripten.h>

#include "platform/engine/Prefs.h"

namespace {

// One copy at a time: a copy asked for while one runs follows it, so the last state always lands.
// A file that goes away while the copy runs (a database's journal) fails the whole copy, which
// then runs again: three tries before the failure is logged.
EM_JS(void, salon_storage_sync, (), {
  const storage = Module.salonStorage;
  if (!storage || !storage.mounted) return;
  if (storage.busy) {
    storage.again = true;
    return;
  }
  storage.busy = true;
  let tries = 0;
  const run = () => FS.syncfs(false, (error) => {
    if (error && ++tries < 3) return run();
    if (error) {
      storage.failed++;
      console.error("salon: saving to the browser's storage failed (" + error + ", " + (error.errno || "") + ") in " +
                    FS.readdir("/save").join(" "));
    } else {
      storage.synced++;
    }
    tries = 0;
    if (storage.again) {
      storage.again = false;
      run();
    } else {
      storage.busy = false;
    }
  });
  run();
});

EM_JS(int, salon_storage_memory_only, (), { return Module.salonStorage && Module.salonStorage.mounted ? 0 : 1; });

}  // namespace

void WebStorage::afterFrame() {
  const std::uint64_t commits = engine::Prefs::instance().commits();
  if (commits == commitsSynced_) return;
  commitsSynced_ = commits;
  sync();
}

void WebStorage::sync() { salon_storage_sync(); }

bool WebStorage::memoryOnly() { return salon_storage_memory_only() != 0; }
