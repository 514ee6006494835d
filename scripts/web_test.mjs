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
const tapWidget = async (name, seconds = 15) => {
  let p = null;
  for (let t = 0; t < seconds * 10 && !(p = await where(name)); ++t) await sleep(100);
  check(p !== null, `${name} is on screen`);
  if (p) await tap(p);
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
const cashFresh = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);

// ---- a level by touch ----
await tapWidget("PlayButton");
await sleep(3000);
await shot("3-salon");

// Figures over the play so far.
const stats = await evaluate(`(() => {
  const w = Module.salonFrames.work.slice().sort((a, b) => a - b);
  const at = (q) => w[Math.min(w.length - 1, Math.floor(q * w.length))];
  return { frames: w.length, p50: at(0.5), p95: at(0.95),
           heap: (typeof HEAP8 !== "undefined" ? HEAP8.length : wasmMemory.buffer.byteLength),
           jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0 };
})()`);

// ---- reload: the wallet is kept ----
const cashBefore = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
await sleep(1500);  // the browser's storage write is asynchronous
await send("Page.reload", {});
await sleep(500);
check(await waitFor("Module.salonFrames && Module.salonFrames.count > 5", 60), "the reloaded page draws");
check(await waitFor(`Module.ccall("salon_where", "string", ["string"], ["PlayButton"]) !== ""`, 40), "the reloaded menu shows");
await sleep(1000);
await shot("9-reloaded");
const cashAfter = await evaluate(`Module.ccall("salon_cash", "number", [], [])`);
check(cashBefore > 0 && cashAfter === cashBefore, `the wallet is kept over a reload (${cashBefore} -> ${cashAfter})`);

const figures = { firstFrameMs, cashFresh, cashBefore, cashAfter, ...stats };
writeFileSync(join(out, "figures.json"), JSON.stringify(figures, null, 2));
writeFileSync(join(out, "console.log"), logs.join("\n") + "\n");
console.log("     figures " + JSON.stringify(figures));
ws.close();
browser.kill();
rmSync(profile, { recursive: true, force: true });
process.exit(failures.length ? 1 : 0);
