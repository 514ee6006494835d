// Runs before the game: the data folder is mounted on IndexedDB and read back, and sound is
// let out at the player's first touch (browsers keep it silent until then).
Module.salonStorage = { mounted: false, busy: false, again: false, synced: 0, failed: 0 };
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/save");
  try {
    FS.mount(IDBFS, {}, "/save");
  } catch (error) {
    console.error("salon: no lasting storage in this browser (" + error + "); progress lasts this visit only");
    return;
  }
  addRunDependency("salon-storage");
  FS.syncfs(true, (error) => {
    if (error) console.error("salon: the browser's storage could not be read (" + error + "); starting fresh");
    else Module.salonStorage.mounted = true;
    removeRunDependency("salon-storage");
  });
});
// SDL's sound calls its mixing function through the page's table of functions.
var dynCall = (signature, pointer, args) => wasmTable.get(pointer).apply(null, args || []);
// SDL's sound asks the page to let its audio context out at the first touch.
var autoResumeAudioContext = (context) => {
  const wake = () => {
    if (context.state !== "running") context.resume();
  };
  for (const type of ["touchend", "mouseup", "keydown"]) document.addEventListener(type, wake, { capture: true, once: true });
};
(() => {
  const wake = () => {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === "running") {
      for (const type of ["touchend", "mouseup", "keydown"]) document.removeEventListener(type, wake, true);
    }
  };
  if (typeof document !== "undefined")
    for (const type of ["touchend", "mouseup", "keydown"]) document.addEventListener(type, wake, true);
})();
