#!/usr/bin/env node
// The browser figures of the game beside the minimal page (bench/web): headless Chromium at a
// phone's size (844 x 390 CSS pixels, device pixel ratio 2, touch), each page on a fresh
// profile, the pages taking turns. Measures:
//   nav      navigation to the menu (ms; the plain page: to its first drawn frame)
//   gpu      the browser's GPU process CPU per drawn frame in play (ms; the plain page draws the
//            game's own play frame, taken from the game's page); gpu.ratio is the game's ÷ the
//            plain page's within one run
//   play     the frame interval in play (median and p95, ms), unthrottled and with the page's
//            CPU throttled 6x (a low-end phone), and the throttled navigation to the menu
//   throttle how much the throttle slows a fixed piece of script on a page's main thread and
//            in one of its workers (throttled time ÷ unthrottled)
// With --worker DIR, also the minimal page built to run on a thread of its own (bench/web/build.sh
// --worker; who: worker), served cross-origin isolated, in the same turns: its navigation to its
// first frame, unthrottled and throttled (nav, nav.throttled). Its frames are not on the page's
// main thread, so the frame clock here does not see them: it has no play figures.
// Prints one "figure who value" line per sample (who: game, old, plain), and with --trace FILE
// writes the browser's performance trace of a throttled stretch of play, the game's and the
// plain page's (FILE.plain.json), and prints where their threads went: self time by trace event,
// the script's callbacks, and the sampling profiler's functions.
//
//   node web-bench.js GAME_WEB_DIR PLAIN_PAGE_DIR PREFS_FILE [--old OLD_GAME_WEB_DIR] [--runs N]
//        [--seconds S] [--trace FILE] [--shots DIR] [--worker WORKER_PAGE_DIR]
//
// --shots DIR: screenshots of the game's menu and play frames and of the minimal page drawing
// them, to see that both draw the same. --compositing gpu (the default) or software: how the
// browser composites the pages (see `compositors`).
//
// PREFS_FILE is a preference file with the tutorial passed (whisker-rain --prefs F prefs set
// IsTutoralClear 1), so that the start button leads into stage play.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { fail, serve, chromiumPath, launchChromium } = require("./harness");

// Headless Chromium composites in software unless told otherwise: every WebGL frame is then read
// back into a bitmap on the page's main thread, which the CPU throttle multiplies as if it were
// the page's work. With the GPU blocklist ignored and ANGLE on SwiftShader it composites on its
// (software) GPU as a phone does on its real one, so the figures measure the page, not this
// harness. Both pages get the same flags.
const compositors = {
  gpu: ["--ignore-gpu-blocklist", "--use-angle=swiftshader"],
  software: [],
};

const usage = "node web-bench.js GAME_WEB_DIR PLAIN_PAGE_DIR PREFS_FILE [--old DIR] [--runs N] " +
  "[--seconds S] [--trace FILE] [--shots DIR] [--compositing gpu|software] [--worker DIR]";
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = args[at + 1];
  args.splice(at, 2);
  return value;
};
const oldDir = option("--old", null);
const runs = Number(option("--runs", "3"));
const seconds = Number(option("--seconds", "4"));
const traceFile = option("--trace", null);
const shotsDir = option("--shots", null);
const compositing = option("--compositing", "gpu");
const workerDir = option("--worker", null);
if (args.length !== 3 || !(runs >= 0) || !(seconds > 0) || !(compositing in compositors)) {
  console.error(`usage: ${usage}`);
  process.exit(2);
}
const [gameDir, plainDir, prefsFile] = args.map(a => path.resolve(a));
const prefsText = fs.readFileSync(prefsFile, "latin1");

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true,
  isMobile: true };
const throttle = 6;

// Every animation frame's time stamp, from before the page's own scripts run: the game and the
// plain page both draw from the page's animation callback, so the intervals are their frames.
function frameClock() {
  window.wrFrameTimes = [];
  const tick = t => { window.wrFrameTimes.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}

const median = v => {
  const s = [...v].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (v, p) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)];
};
const print = (figure, who, value) => console.log(`${figure} ${who} ${Number.isFinite(value) ? value.toFixed(3) : "nan"}`);

// The game's state as its page reports it.
const gameState = page => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._wr_state_json())));
async function waitFor(page, what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let s = null;
  while (Date.now() < end) {
    s = await gameState(page).catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(50);
  }
  fail(`${what} within ${timeoutMs} ms (mode ${s && s.mode})`);
}

// A fresh phone profile with the tutorial passed; `rate` throttles its CPU from the first byte.
async function open(browser, base, rate = 1) {
  const context = await browser.newContext(phone);
  await context.addInitScript(([key, text]) => {
    try { localStorage.setItem(key, text); } catch (e) { /* a page without storage */ }
  }, ["whisker-rain.prefs", prefsText]);
  await context.addInitScript(frameClock);
  const page = await context.newPage();
  const log = [];
  page.on("console", m => log.push(m.text()));
  page.on("pageerror", e => log.push("page error: " + e.message));
  const cdp = await context.newCDPSession(page);
  if (rate !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(base);
  await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: 120000 })
    .catch(() => fail(`no menu at ${base}: ${log.slice(-10).join(" | ")}`));
  const menuMs = await page.evaluate(() => window.wrMenuAt);
  return { context, page, cdp, menuMs, log };
}

// What the CPU throttle slows: the same fixed piece of script timed on the page's main thread
// and in a worker of the page, unthrottled and throttled, on a fresh page of the minimal site.
// A page's time to its menu can come within a factor of the throttle only by the share of its
// work that the throttle does not reach.
async function throttleReach(browser, base, rate) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(base);
    const cdp = await context.newCDPSession(page);
    const spin = "let s = 0; for (let i = 0; i < 2e7; i++) s += Math.sqrt(i); return s;";
    const time = () => page.evaluate(code => {
      const main = () => { const t = performance.now(); new Function(code)(); return performance.now() - t; };
      const worker = () => new Promise(resolve => {
        const w = new Worker(URL.createObjectURL(new Blob([
          `onmessage = () => { const t = performance.now(); (function () { ${code} })(); postMessage(performance.now() - t); };`],
          { type: "text/javascript" })));
        w.onmessage = e => { w.terminate(); resolve(e.data); };
        w.postMessage(0);
      });
      return worker().then(w => ({ main: main(), worker: w }));
    }, spin);
    await time();  // both compiled and warm before either is timed
    const free = await time();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const slow = await time();
    return { main: slow.main / free.main, worker: slow.worker / free.worker };
  } finally {
    await context.close();
  }
}

// From the menu into stage play, through the start button as a finger presses it.
async function startPlay(page) {
  const s = await waitFor(page, "the menu's start button", s => s.mode === "MENU" &&
    s.drawn.some(d => d.name === "StartButton"), 20000);
  const d = s.drawn.find(x => x.name === "StartButton" && x.kind === "sprite") ||
    s.drawn.find(x => x.name === "StartButton");
  await page.touchscreen.tap((d.box[0] + d.box[2] / 2) / phone.deviceScaleFactor,
    (d.box[1] + d.box[3] / 2) / phone.deviceScaleFactor);
  await waitFor(page, "stage play", s => s.mode === "NORMAL_GAME" && s.timeScale > 0, 20000);
}

// The game's drawn frame as the plain page's draw list (bench/peers/DrawList.h).
function toDrawList(s) {
  const [cx, cy, cw, ch] = s.worldView;
  const lines = [[s.screenWidth, s.screenHeight, cx, cy, cw, ch].join("\t")];
  for (const d of s.drawn) {
    const [world, flip, rotation, font, align, valign, wrap] = d.look;
    const text = d.kind === "text";
    if (d.color[3] <= 0 || d.box[2] <= 0 || d.box[3] <= 0 || (text && !d.text)) continue;
    lines.push([text ? 1 : 0, world, text || !d.sprite ? "-" : d.sprite, ...d.box, ...d.color,
      rotation, flip & 1, (flip >> 1) & 1, font, wrap, align, valign].join("\t") + "\t|" +
      (text ? d.text.replace(/\n/g, "\x1f") : ""));
  }
  return lines.join("\n") + "\n";
}

// The plain page's folder (or another build of it) with a draw list beside it.
function plainSite(work, name, list, from = plainDir) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(from)) fs.symlinkSync(path.join(from, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, "list.txt"), list);
  return dir;
}

async function gpuSeconds(browserCdp) {
  const { processInfo } = await browserCdp.send("SystemInfo.getProcessInfo");
  const gpu = processInfo.filter(p => p.type === "GPU" || p.type === "gpu-process");
  if (gpu.length === 0) fail(`no GPU process among ${processInfo.map(p => p.type).join(", ")}`);
  return gpu.reduce((sum, p) => sum + p.cpuTime, 0);
}

// The GPU process's CPU and the page's frames over a stretch of `seconds`.
async function gpuPerFrame(browserCdp, page) {
  await page.waitForTimeout(1000);
  const f0 = await page.evaluate(() => window.wrFrameTimes.length);
  const g0 = await gpuSeconds(browserCdp);
  await page.waitForTimeout(seconds * 1000);
  const g1 = await gpuSeconds(browserCdp);
  const f1 = await page.evaluate(() => window.wrFrameTimes.length);
  return (g1 - g0) * 1000 / Math.max(1, f1 - f0);
}

// Frame intervals over a stretch of play.
async function intervals(page) {
  await page.waitForTimeout(1000);
  const from = await page.evaluate(() => window.wrFrameTimes.length);
  await page.waitForTimeout(seconds * 1000);
  const t = await page.evaluate(from => window.wrFrameTimes.slice(from), from);
  return t.slice(1).map((v, i) => v - t[i]);
}

// One trace of throttled play, and the main thread's time by the trace's top-level names.
async function trace(browser, base, label, play, file) {
  const { context, page, cdp } = await open(browser, base, throttle);
  if (play) await startPlay(page);
  await page.waitForTimeout(1000);
  const chunks = [];
  cdp.on("Tracing.dataCollected", e => chunks.push(...e.value));
  const done = new Promise(resolve => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: {
    includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline",
      "disabled-by-default-devtools.timeline.frame", "v8", "v8.execute", "blink", "cc", "gpu",
      "viz", "toplevel", "disabled-by-default-v8.cpu_profiler"] } });
  const from = await page.evaluate(() => window.wrFrameTimes.length);
  await page.waitForTimeout(3000);
  const frames = await page.evaluate(from => window.wrFrameTimes.length - from, from);
  await cdp.send("Tracing.end");
  await done;
  fs.writeFileSync(file, JSON.stringify({ traceEvents: chunks }));
  await context.close();
  summariseTrace(label, chunks, frames);
}

// One trace of a navigation to the menu, the whole of it counted as one "frame".
async function traceNavigation(browser, base, label, file, rate = 1) {
  const context = await browser.newContext(phone);
  await context.addInitScript(([key, text]) => {
    try { localStorage.setItem(key, text); } catch (e) { /* a page without storage */ }
  }, ["whisker-rain.prefs", prefsText]);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (rate !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  const chunks = [];
  cdp.on("Tracing.dataCollected", e => chunks.push(...e.value));
  const done = new Promise(resolve => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: {
    includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8",
      "v8.execute", "blink", "loading", "toplevel", "disabled-by-default-v8.cpu_profiler"] } });
  await page.goto(base);
  await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: 120000 });
  const menuMs = await page.evaluate(() => window.wrMenuAt);
  await cdp.send("Tracing.end");
  await done;
  fs.writeFileSync(file, JSON.stringify({ traceEvents: chunks }));
  await context.close();
  console.log(`trace ${label} navigation: menu after ${menuMs.toFixed(0)} ms`);
  summariseTrace(`${label} navigation`, chunks, 1);
}

// Complete events (and begin/end pairs) on the page's main thread, as self time by name, per
// frame: where a throttled frame goes.
function summariseTrace(label, events, frames) {
  const names = new Map();
  for (const e of events) {
    if (e.ph === "M" && e.name === "thread_name") names.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  // The page's renderer: the process whose main thread ran its animation frames (the browser
  // has renderers of its own too).
  const framesByPid = new Map();
  for (const e of events) {
    if (e.name === "FireAnimationFrame") framesByPid.set(e.pid, (framesByPid.get(e.pid) || 0) + 1);
  }
  const pagePid = [...framesByPid].sort((a, b) => b[1] - a[1]).map(([pid]) => pid)[0];
  const byThread = new Map();
  for (const e of events) {
    const thread = names.get(`${e.pid}:${e.tid}`) || "";
    if (/^(CrRendererMain|Compositor)$/.test(thread) && e.pid !== pagePid) continue;
    if (!byThread.has(thread)) byThread.set(thread, []);
    byThread.get(thread).push(e);
  }
  for (const [thread, list] of byThread) {
    if (!/^(CrRendererMain|CrGpuMain|VizCompositorThread|Compositor|DedicatedWorker thread)$/.test(thread)) continue;
    // Nested durations into self time: a stack per thread over the events in time order.
    const spans = [];
    const open = [];
    for (const e of list.filter(e => e.ph === "X" || e.ph === "B" || e.ph === "E").sort((a, b) => a.ts - b.ts)) {
      if (e.ph === "X") spans.push({ name: e.name, start: e.ts, end: e.ts + (e.dur || 0) });
      else if (e.ph === "B") open.push({ name: e.name, start: e.ts });
      else if (open.length) { const b = open.pop(); spans.push({ name: b.name, start: b.start, end: e.ts }); }
    }
    spans.sort((a, b) => a.start - b.start || b.end - a.end);
    const self = new Map();
    const stack = [];
    const add = (name, us) => self.set(name, (self.get(name) || 0) + us);
    for (const s of spans) {
      while (stack.length && stack[stack.length - 1].end <= s.start) stack.pop();
      if (stack.length) add(stack[stack.length - 1].name, -(Math.min(s.end, stack[stack.length - 1].end) - s.start));
      add(s.name, s.end - s.start);
      stack.push(s);
    }
    const total = [...self.values()].reduce((a, b) => a + b, 0);
    const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 12);
    console.log(`trace ${label} ${thread}: ${(total / 1000 / Math.max(1, frames)).toFixed(2)} ms per frame over ${frames} frames, self time:`);
    for (const [name, us] of top) {
      console.log(`trace   ${(us / 1000 / Math.max(1, frames)).toFixed(3).padStart(8)} ms  ${name}`);
    }
  }
  // The script's callbacks on the main thread (animation frames, audio, timers) by function.
  const callbacks = new Map();
  for (const e of byThread.get("CrRendererMain") || []) {
    if (e.ph !== "X" || e.name !== "FunctionCall") continue;
    const name = (e.args && e.args.data && e.args.data.functionName) || "(anonymous)";
    const c = callbacks.get(name) || { count: 0, us: 0, cpu: 0 };
    c.count++;
    c.us += e.dur || 0;
    c.cpu += e.tdur || 0;
    callbacks.set(name, c);
  }
  console.log(`trace ${label} script callbacks on the main thread, per frame:`);
  for (const [name, c] of [...callbacks].sort((a, b) => b[1].us - a[1].us).slice(0, 6)) {
    console.log(`trace   ${(c.us / 1000 / Math.max(1, frames)).toFixed(3).padStart(8)} ms ` +
      `(${(c.cpu / 1000 / Math.max(1, frames)).toFixed(3)} ms CPU)  ` +
      `${(c.count / Math.max(1, frames)).toFixed(1)} calls  ${name}`);
  }
  // The script's own time by function, from the sampling profiler's chunks (wasm functions by
  // name only in a build linked with --profiling-funcs).
  const nodes = new Map();
  const self = new Map();
  let samples = 0;
  for (const e of events) {
    if (e.name !== "ProfileChunk" || e.pid !== pagePid || !e.args || !e.args.data ||
      !e.args.data.cpuProfile) continue;
    const profile = e.args.data.cpuProfile;
    for (const n of profile.nodes || []) {
      const f = n.callFrame || {};
      nodes.set(`${e.id}:${n.id}`, f.functionName || (f.url ? path.basename(f.url) : "(anonymous)"));
    }
    for (const id of profile.samples || []) {
      const name = nodes.get(`${e.id}:${id}`) || "?";
      self.set(name, (self.get(name) || 0) + 1);
      samples++;
    }
  }
  if (samples > 0) {
    console.log(`trace ${label} script samples: ${samples}, by function (self):`);
    for (const [name, n] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
      console.log(`trace   ${(100 * n / samples).toFixed(1).padStart(5)} %  ${name}`);
    }
  }
}

async function main() {
  const executablePath = chromiumPath();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "whisker-rain-web-bench-"));
  const servers = [];
  const site = async (dir, options) => {
    const server = await serve(dir, options);
    servers.push(server);
    return `http://127.0.0.1:${server.address().port}/`;
  };
  const browser = await launchChromium(executablePath, compositors[compositing]);
  try {
    const browserCdp = await browser.newBrowserCDPSession();
    const games = { game: await site(gameDir) };
    if (oldDir) games.old = await site(path.resolve(oldDir));

    // The game's own menu and play frames, for the plain page to draw.
    const first = await open(browser, games.game);
    const menu = await waitFor(first.page, "the menu", s => s.mode === "MENU" &&
      s.drawn.some(d => d.name === "StartButton"), 20000);
    await first.page.waitForTimeout(1500);  // past the menu's fade
    const shot = async (page, name) => {
      if (shotsDir) await page.screenshot({ path: path.join(shotsDir, `web-bench-${name}.png`) });
    };
    const menuList = toDrawList(await gameState(first.page));
    await shot(first.page, "game-menu");
    await startPlay(first.page);
    await first.page.waitForTimeout(2500);
    const playState = await gameState(first.page);
    await shot(first.page, "game-play");
    const playList = toDrawList(playState);
    await first.context.close();
    console.log(`lists: menu ${menuList.split("\n").length - 2} items, play ${playList.split("\n").length - 2} items ` +
      `(${playState.mode}), screen ${menu.screenWidth}x${menu.screenHeight}`);
    const plainMenu = await site(plainSite(work, "menu", menuList));
    const plainPlay = await site(plainSite(work, "play", playList));
    const workerMenu = workerDir &&
      await site(plainSite(work, "worker", menuList, path.resolve(workerDir)), { isolated: true });
    if (shotsDir) {
      const shots = [["plain-menu", plainMenu], ["plain-play", plainPlay]];
      if (workerMenu) shots.push(["worker-menu", workerMenu]);
      for (const [name, base] of shots) {
        const p = await open(browser, base);
        await p.page.waitForTimeout(300);
        await shot(p.page, name);
        await p.context.close();
      }
    }

    // Each page's turn: its navigation to the menu, then stage play unthrottled (the GPU process
    // and the frame intervals) and throttled (the navigation and the intervals again). The plain
    // page navigates with the menu's list and plays the play frame's.
    const pages = [...Object.entries(games).map(([who, base]) => ({ who, menu: base, play: base, game: true })),
      { who: "plain", menu: plainMenu, play: plainPlay, game: false }];
    // Beside the plain page, so that the turns' order puts the two next to each other.
    if (workerMenu) pages.push({ who: "worker", menu: workerMenu, navOnly: true });
    const turn = async (page, gpu) => {
      const { who } = page;
      if (page.navOnly) {
        for (const rate of [1, throttle]) {
          const p = await open(browser, page.menu, rate);
          if (!await p.page.evaluate(() => self.crossOriginIsolated)) {
            fail(`the page at ${page.menu} is not cross-origin isolated`);
          }
          print(rate === 1 ? "nav" : "nav.throttled", who, p.menuMs);
          await p.context.close();
        }
        return;
      }
      let p = await open(browser, page.menu);
      print("nav", who, p.menuMs);
      if (!page.game) {
        await p.context.close();
        p = await open(browser, page.play);
      } else {
        await startPlay(p.page);
      }
      gpu.set(who, await gpuPerFrame(browserCdp, p.page));
      print("gpu", who, gpu.get(who));
      const free = await intervals(p.page);
      print("play.median", who, median(free));
      print("play.p95", who, percentile(free, 0.95));
      await p.context.close();

      p = await open(browser, page.menu, throttle);
      print("nav.throttled", who, p.menuMs);
      if (!page.game) {
        await p.context.close();
        p = await open(browser, page.play, throttle);
      } else {
        await startPlay(p.page);
      }
      const slow = await intervals(p.page);
      print("play.throttled.median", who, median(slow));
      print("play.throttled.p95", who, percentile(slow, 0.95));
      if (page.game) {
        const s = await gameState(p.page);
        if (s.mode !== "NORMAL_GAME") console.log(`note: ${who} left play (${s.mode}) while throttled`);
      }
      await p.context.close();
    };
    for (let run = 0; run < runs; run++) {
      // The order turns round every run, so that no page always follows another's load; the
      // GPU process's ratio is taken within a run, from turns next to each other, since the
      // machine's load moves that figure more than anything a page does.
      const gpu = new Map();
      for (const page of run % 2 ? [...pages].reverse() : pages) await turn(page, gpu);
      for (const who of Object.keys(games)) print("gpu.ratio", who, gpu.get(who) / gpu.get("plain"));

      const reach = await throttleReach(browser, plainMenu, throttle);
      print("throttle.main", "plain", reach.main);
      print("throttle.worker", "plain", reach.worker);
    }
    if (traceFile) {
      await trace(browser, games.game, "game", true, traceFile);
      await trace(browser, plainPlay, "plain", false, traceFile.replace(/(\.json)?$/, ".plain.json"));
      await traceNavigation(browser, games.game, "game", traceFile.replace(/(\.json)?$/, ".nav.json"));
      await traceNavigation(browser, plainMenu, "plain", traceFile.replace(/(\.json)?$/, ".nav.plain.json"));
      await traceNavigation(browser, games.game, "game throttled", traceFile.replace(/(\.json)?$/, ".nav.throttled.json"), throttle);
      await traceNavigation(browser, plainMenu, "plain throttled", traceFile.replace(/(\.json)?$/, ".nav.plain.throttled.json"), throttle);
      if (workerMenu) {
        await traceNavigation(browser, workerMenu, "worker", traceFile.replace(/(\.json)?$/, ".nav.worker.json"));
        await traceNavigation(browser, workerMenu, "worker throttled", traceFile.replace(/(\.json)?$/, ".nav.worker.throttled.json"), throttle);
      }
    }
  } finally {
    await browser.close();
    for (const s of servers) s.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch(e => {
  if (!process.exitCode) {
    console.error("FAIL " + (e && e.stack || e));
    process.exitCode = 1;
  }
});
