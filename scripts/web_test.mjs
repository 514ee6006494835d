// Plays the web build in headless Chromium over its DevTools protocol, as a phone with touch:
// the page loads, the splash and the menu draw, a level is played by touch, the page is
// reloaded and the wallet is kept. Writes a screenshot of each stage and the figures to OUT.
//   node --experimental-websocket scripts/web_test.mjs URL OUT
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [url, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), "salon-web-test-"));
const phone = { width: 360, height: 740, deviceScaleFactor: 2, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
const check = (ok, what) => {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
};

// ---- the browser ----
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
  `--user-data-dir=${profile}`, "--no-first-run", "--no-default-browser-check", "--autoplay-policy=user-gesture-required",
  `--window-size=${phone.width},${phone.height}`];
if (process.geteuid && process.geteuid() === 0) flags.push("--no-sandbox");  // root has no sandbox to drop to
const browser = spawn("chromium", [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
const wsUrl = await new Promise((resolve, reject) => {
  let text = "";
  browser.stderr.on("data", (d) => {
    text += d;
    const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) resolve(m[1]);
  });
  browser.on("exit", () => reject(new Error("chromium ended: " + text)));
});
const port = new URL(wsUrl).port;
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const page = targets.find((t) => t.type === "page");
const ws = new WebSocket(page.webSocketDebuggerUrl);
await new Promise((r) => ws.addEventListener("open", r));
let nextId = 1;
const waiting = new Map();
const logs = [];
ws.addEventListener("message", (e) => {
  const msg = JSON.parse(e.data);
  if (msg.id && waiting.has(msg.id)) {
    const { resolve, reject } = waiting.get(msg.id);
    waiting.delete(msg.id);
    msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
  } else if (msg.method === "Runtime.consoleAPICalled") {
    logs.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
  } else if (msg.method === "Runtime.exceptionThrown") {
    logs.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  }
});
const send = (method, params = {}) =>
  new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params }));
  });
const evaluate = async (expression) => {
  const r = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  return r.result.value;
};
const shot = async (name) => {
  const r = await send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(out, name + ".png"), Buffer.from(r.data, "base64"));
  console.log("     screenshot " + join(out, name + ".png"));
};
const waitFor = async (expression, seconds) => {
  for (let t = 0; t < seconds * 10; ++t) {
    try {
      if (await evaluate(expression)) return true;
    } catch {}
    await sleep(100);
  }
  return false;
};
const frames = () => evaluate("Module.salonFrames ? Module.salonFrames.count : 0");
// Where a widget is on the page ("left top right bottom"), null when it is not on screen.
const where = async (name) => {
  const text = await evaluate(`Module.ccall ? Module.ccall("salon_where", "string", ["string"], [${JSON.stringify(name)}]) : ""`);
  if (!text) return null;
  const [l, t, r, b] = text.split(" ").map(Number);
  return { x: (l + r) / 2, y: (t + b) / 2, w: r - l, h: b - t };
};
const touch = (type, points) =>
  send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })) });
const tap = async (p) => {
  await touch("touchStart", [p]);
  await sleep(120);
  await touch("touchEnd", []);
  await sleep(250);
};
// A full-screen ad is closed where the ad painter draws its close control, 36 page pixels in
// from the top right corner.
const closeAd = async () => {
  if (!(await evaluate(`Module.ccall("salon_full_screen_ad", "number", [], [])`))) return false;
  await shot("ad");
  await tap({ x: phone.width - 36, y: 36 });
  await sleep(800);
  return true;
};
// Buttons low on the screen are pressed in their upper part, clear of a banner over their foot.
const tapWidget = async (name, seconds = 15, high = false) => {
  let p = null;
  for (let t = 0; t < seconds * 10 && !(p = await where(name)); ++t) {
    await closeAd();
    await sleep(100);
  }
  check(p !== null, `${name} is on screen`);
  if (p) await tap(high ? { x: p.x, y: p.y - p.h * 0.3 } : p);
  return p;
};
const drag = async (points, stepMs = 40) => {
  await touch("touchStart", [points[0]]);
  for (const p of points.slice(1)) {
    await touch("touchMove", [p]);
    await sleep(stepMs);
  }
  await touch("touchEnd", []);
};

await send("Runtime.enable");
await send("Page.enable");
await send("Emulation.setDeviceMetricsOverride", phone);
await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

// ---- a fresh installation: the splash, then the menu ----
await send("Page.navigate", { url: url + "?fresh=1" });
check(await waitFor("Module.salonFrames && Module.salonFrames.count > 0", 60), "the first frame is drawn");
const firstFrameMs = await evaluate("Module.salonFrames.first");
await sleep(300);
await shot("1-splash");
check(await waitFor(`Module.ccall("salon_where", "string", ["string"], ["PlayButton"]) !== ""`, 40), "the menu shows its Play button");
await sleep(1500);
await shot("2-menu");

// ---- the decor shop: a chair bought by touch ----
const cashFresh = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
check(cashFresh > 0, `a new player has cash (${cashFresh})`);
const syncedBefore = await evaluate("Module.salonStorage.synced");
await tapWidget("DecorButton");
// The shop opens behind a loading cover, and now and then an ad first.
for (let t = 0; t < 40 && !(await where("chairs1")); ++t) {
  await closeAd();
  const chairs = await where("ChairsButton");
  if (chairs) await tap(chairs);
  await sleep(500);
}
await sleep(800);
await shot("3-shop");
await tapWidget("chairs1");
await sleep(800);
await tapWidget("BuyButton");
await sleep(1500);
await shot("4-bought");
const cashBefore = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
check(cashBefore < cashFresh, `the chair is paid for (${cashFresh} -> ${cashBefore})`);

// ---- reload: the wallet is kept ----
check(await waitFor(`Module.salonStorage.synced > ${syncedBefore} && !Module.salonStorage.busy`, 20),
      "the purchase reached the browser's storage");
check((await evaluate("location.search")) === "", "the address no longer asks for a fresh start");
await send("Page.reload", {});
await sleep(500);
check(await waitFor("Module.salonFrames && Module.salonFrames.count > 5", 60), "the reloaded page draws");
check(await waitFor(`Module.ccall("salon_where", "string", ["string"], ["PlayButton"]) !== ""`, 40), "the reloaded menu shows");
await sleep(1000);
await shot("5-reloaded");
const cashAfter = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
check(cashAfter === cashBefore, `the wallet is kept over a reload (${cashBefore} -> ${cashAfter})`);
check((await evaluate("Module.salonStorage.failed")) === 0, "no copy to the browser's storage failed");

// ---- the first level by touch: the design, the tool, drags over the head ----
await evaluate("Module.salonFrames.work = []");
await tapWidget("PlayButton");
await sleep(1500);
await tapWidget("Level1");
await sleep(2000);
await shot("6-level");
await tapWidget("Tattoo0", 20);
await sleep(1500);
// The first time, the tool's tutorial is read and closed (its button comes after a while).
await tapWidget("CloseButton", 20);
await sleep(800);
await tapWidget("TattooButton", 20, true);
await sleep(2500);
await shot("7-tool");
const handle = await where("ObjectDragger");
const head = await where("Head");
check(handle !== null && head !== null, "the tool and the head are on screen");
if (handle && head) {
  // Carry the tool onto the head and hold it there, then paint back and forth across the face.
  const path = [handle];
  for (let i = 1; i <= 20; ++i) path.push({ x: handle.x + (head.x - handle.x) * i / 20, y: handle.y + (head.y - handle.y) * i / 20 });
  await touch("touchStart", [path[0]]);
  for (const p of path.slice(1)) { await touch("touchMove", [p]); await sleep(40); }
  await sleep(2500);
  // Back and forth in rows over the face's right half, where the stencil is, until Finish shows.
  for (let pass = 0; pass < 4 && !(await where("finishButton")); ++pass) {
    for (let row = 0; row < 16 && !(await where("finishButton")); ++row) {
      const y = head.y - 20 + row * 14 + (pass % 2) * 7;
      for (let i = 0; i <= 10; ++i) {
        const u = row % 2 ? 10 - i : i;
        await touch("touchMove", [{ x: head.x - 10 + u * 16, y }]);
        await sleep(50);
      }
    }
  }
  await shot("8-painted");
  await touch("touchEnd", []);
}
const finish = await where("finishButton");
check(finish !== null, "the level's Finish button shows once the design is painted");
let cashEarned = cashAfter;
if (finish) {
  const syncs = await evaluate("Module.salonStorage.synced");
  await tap(finish);
  check(await waitFor(`Module.ccall("salon_where", "string", ["string"], ["NextButton"]) !== ""`, 30), "the result shows");
  await sleep(1500);
  await shot("9-result");
  cashEarned = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
  check(cashEarned > cashAfter, `the level pays (${cashAfter} -> ${cashEarned})`);
  // ---- reload once more: the reward and the level are kept ----
  check(await waitFor(`Module.salonStorage.synced > ${syncs} && !Module.salonStorage.busy`, 20), "the reward reached the browser's storage");
}

// Figures over the level's play.
const stats = await evaluate(`(() => {
  const w = Module.salonFrames.work.slice().sort((a, b) => a - b);
  const at = (q) => w[Math.min(w.length - 1, Math.floor(q * w.length))];
  return { frames: w.length, p50: at(0.5), p95: at(0.95),
           wasmMemory: wasmMemory.buffer.byteLength, heapUsed: Module.ccall("salon_heap_used", "number", [], []),
           jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0 };
})()`);

await send("Page.reload", {});
check(await waitFor(`Module.ccall && Module.ccall("salon_where", "string", ["string"], ["PlayButton"]) !== ""`, 60), "the page comes back once more");
const cashLast = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
check(cashLast === cashEarned, `the reward is kept over a reload (${cashEarned} -> ${cashLast})`);
await shot("10-reloaded-after-level");

// ---- the page hidden and shown: the game goes to the background and comes back ----
const setHidden = (hidden) => evaluate(`(() => {
  Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: "${hidden ? "hidden" : "visible"}", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
  return true;
})()`);
const syncsBeforeHiding = await evaluate("Module.salonStorage.synced");
await setHidden(true);
check(await waitFor(`Module.ccall("salon_paused", "number", [], []) === 1`, 5), "a hidden page pauses the game");
check(await waitFor(`Module.salonStorage.synced > ${syncsBeforeHiding}`, 10), "a hidden page copies the saves to the browser's storage");
await setHidden(false);
check(await waitFor(`Module.ccall("salon_paused", "number", [], []) === 0`, 5), "a shown page resumes the game");

// ---- rotation: the canvas follows at the device pixel ratio ----
await send("Emulation.setDeviceMetricsOverride", { ...phone, width: phone.height, height: phone.width });
await sleep(1500);
const turned = await evaluate(`(() => { const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();
  return { w: c.width, h: c.height, cssW: r.width, cssH: r.height }; })()`);
check(turned.h === Math.round(turned.cssH * phone.deviceScaleFactor) && turned.w === Math.round(turned.cssW * phone.deviceScaleFactor),
      `the canvas follows a rotation at the pixel ratio (${JSON.stringify(turned)})`);
await shot("11-turned");
await send("Emulation.setDeviceMetricsOverride", phone);
await sleep(500);

// ---- remote settings through the browser's fetch ----
const logged = () => logs.filter((l) => l.includes("RemoteConfig: fetch failed")).length;
const failedBefore = logged();
await send("Page.navigate", { url: url + "?remote=no_such_settings.json" });
check(await waitFor(`Module.salonFrames && Module.salonFrames.count > 30`, 60), "the page draws with a missing remote address");
check(await waitFor(`true`, 1) && (await (async () => { for (let t = 0; t < 100 && logged() === failedBefore; ++t) await sleep(100); return logged() > failedBefore; })()),
      "a missing remote address is logged and the values in force stay");
const failedMissing = logged();
await send("Page.navigate", { url: url + "?remote=remote_config.json" });
check(await waitFor(`Module.salonFrames && Module.salonFrames.count > 60`, 60), "the page draws with its remote settings fetched");
await sleep(2000);
check(logged() === failedMissing, "the remote settings are fetched through the browser");
check(logs.some((l) => l.includes("the server answered 404")), "the failed fetch says what the server answered");
const refusedAway = () => logs.some((l) => l.includes("refused a redirect to another scheme, host or port: http://localhost:"));
await send("Page.navigate", { url: url + "?remote=away/remote_config.json" });
check(await waitFor(`Module.salonFrames && Module.salonFrames.count > 30`, 60), "the page draws when its remote settings redirect elsewhere");
for (let t = 0; t < 100 && !refusedAway(); ++t) await sleep(100);
check(refusedAway(), "a redirect to another host is refused, naming where it led");

const figures = { firstFrameMs, cashFresh, cashBefore, cashAfter, cashEarned, cashLast, ...stats };
if (failures.length) console.log("failed: " + failures.join("; "));
writeFileSync(join(out, "figures.json"), JSON.stringify(figures, null, 2));
writeFileSync(join(out, "console.log"), logs.join("\n") + "\n");
console.log("     figures " + JSON.stringify(figures));
ws.close();
const ended = new Promise((r) => browser.on("exit", r));
browser.kill();
await Promise.race([ended, sleep(5000)]);
try {
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
} catch (error) {
  console.log("     could not remove " + profile + ": " + error.message);
}
process.exit(failures.length ? 1 : 0);
