#!/usr/bin/env node
// The browser build as a phone meets it on a real host: served by nginx (tools/web/serve.sh)
// with precompressed files, in headless Chromium with a phone's profile. Checks that the page
// names its manifest and icons, that the game reaches the menu at a phone's sizes with a notch,
// that after one visit it reloads and plays with the server gone and the browser offline, and
// that a rebuilt game on the same address replaces the kept copy on the next visit. Prints the
// bytes each file took on the wire and the time from navigation to the menu, on loopback and
// on a throttled phone connection.
//
//   node phone-test.js WEB_DIR [--shots DIR]
"use strict";

const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { spawn } = require("child_process");
const { parseArgs, check, fail, failures, which, chromiumPath, launchChromium, decodePng } =
  require("./harness");

const { paths: [webDir], shotsDir } = parseArgs("node phone-test.js WEB_DIR [--shots DIR]", 1);
const serveScript = path.resolve(__dirname, "..", "..", "tools", "web", "serve.sh");

const kb = n => (n / 1024).toFixed(0) + " KB";
// Polls an async test in the page until it holds (waitForFunction does not wait on promises).
async function until(page, test, arg, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await page.evaluate(test, arg).catch(() => false)) return;
    await page.waitForTimeout(200);
  }
  fail(`${what} within ${timeoutMs} ms`);
}

// --- the site, as two builds: the one made, and the same with another build id (what a rebuilt
// game looks like to the browser: a new page naming a new folder, a new worker).
function copySite(from, to, build, newBuild) {
  fs.mkdirSync(to, { recursive: true });
  for (const name of fs.readdirSync(from)) {
    const src = path.join(from, name);
    if (fs.statSync(src).isDirectory()) {
      if (name !== `b-${build}`) continue;
      const dst = path.join(to, `b-${newBuild}`);
      fs.mkdirSync(dst);
      for (const f of fs.readdirSync(src)) fs.linkSync(path.join(src, f), path.join(dst, f));
      continue;
    }
    if (/\.(br|gz)$/.test(name) && /^(index\.html|sw\.js)\./.test(name)) continue;
    if (name === "index.html" || name === "sw.js" || name === "build-id") {
      const text = fs.readFileSync(src, "utf8").split(build).join(newBuild);
      fs.writeFileSync(path.join(to, name), text);
      if (name !== "build-id") {
        fs.writeFileSync(path.join(to, name + ".gz"), zlib.gzipSync(text, { level: 9 }));
        fs.writeFileSync(path.join(to, name + ".br"), zlib.brotliCompressSync(text));
      }
    } else {
      fs.linkSync(src, path.join(to, name));
    }
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

// nginx on the port, serving whatever the "site" link points at; resolves once it answers.
async function startServer(root, port) {
  const child = spawn("bash", [serveScript, root, String(port)], { stdio: ["ignore", "ignore", "pipe"] });
  let errors = "";
  child.stderr.on("data", d => { errors += d; });
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) fail(`nginx did not start: ${errors.trim()}`);
    const up = await new Promise(resolve => {
      const socket = net.connect(port, "127.0.0.1", () => { socket.end(); resolve(true); });
      socket.on("error", () => resolve(false));
    });
    if (up) return child;
    await new Promise(r => setTimeout(r, 100));
  }
  fail("nginx did not answer within 10 s");
}
function stopServer(child) {
  return new Promise(resolve => {
    if (child.exitCode !== null) return resolve();
    child.on("exit", () => resolve());
    child.kill("SIGTERM");
  });
}

async function main() {
  const executablePath = chromiumPath();
  if (!which("nginx") && !fs.existsSync("/usr/sbin/nginx")) fail("nginx is not installed (scripts/web.sh installs it)");
  const build = fs.readFileSync(path.join(webDir, "build-id"), "utf8").trim();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "whisker-rain-phone-"));
  const rebuilt = "0" + build.slice(1) === build ? "1" + build.slice(1) : "0" + build.slice(1);
  copySite(webDir, path.join(work, "rebuilt"), build, rebuilt);
  const site = path.join(work, "site");
  fs.symlinkSync(webDir, site);
  const port = await freePort();
  let server = await startServer(site, port);
  const base = `http://127.0.0.1:${port}/`;
  const browser = await launchChromium(executablePath).catch(async e => {
    await stopServer(server);
    throw e;
  });
  const servers = {
    stop: async () => { await stopServer(server); },
    start: async () => { server = await startServer(site, port); },
    swap: () => { fs.unlinkSync(site); fs.symlinkSync(path.join(work, "rebuilt"), site); },
  };
  try {
    await firstVisitOfflineAndUpdate(browser, base, build, rebuilt, servers);
    await phoneSizes(browser, base);
    await fullScreen(browser, base);
    await throttled(browser, base, rebuilt);
  } finally {
    await browser.close();
    await stopServer(server);
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (failures() > 0) fail(`${failures()} check(s) failed`);
  console.log("phone test passed");
}

// A page of a phone-shaped context, with the helpers to read the game and watch the wire.
async function openPhone(browser, { width, height, scale }) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale,
    hasTouch: true, isMobile: true, serviceWorkers: "allow" });
  const page = await context.newPage();
  const log = [];
  context.on("serviceworker", w => w.on("console", m => log.push("worker: " + m.text())));
  page.on("console", m => log.push(m.text()));
  page.on("pageerror", e => log.push("page error: " + e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  // Bytes on the wire per file (headers and body as received, compressed).
  const requests = new Map();
  const wire = [];
  cdp.on("Network.responseReceived", e => {
    requests.set(e.requestId, { url: e.response.url, encoding: (e.response.headers["content-encoding"] ||
      e.response.headers["Content-Encoding"] || "identity"), fromWorker: e.response.fromServiceWorker,
      fromCache: e.response.fromDiskCache });
  });
  cdp.on("Network.loadingFinished", e => {
    const r = requests.get(e.requestId);
    if (r) wire.push({ ...r, bytes: e.encodedDataLength });
  });
  const state = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._wr_state_json())));
  async function waitFor(what, test, timeoutMs) {
    const until = Date.now() + timeoutMs;
    let s;
    while (Date.now() < until) {
      s = await state().catch(() => null);
      if (s && test(s)) return s;
      await page.waitForTimeout(50);
    }
    console.error(log.slice(-20).join("\n"));
    fail(`${what} within ${timeoutMs} ms (last state: ${JSON.stringify(s && { ...s, drawn: undefined })})`);
  }
  async function menu(what, timeoutMs = 60000) {
    await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: timeoutMs })
      .catch(() => { console.error(log.slice(-20).join("\n")); fail(`the menu ${what}`); });
    return waitFor(`the menu ${what}`, s => s.mode === "MENU", 10000);
  }
  async function tapItem(name) {
    const s = await state();
    const d = s.drawn.find(x => x.name === name && x.kind === "sprite") || s.drawn.find(x => x.name === name);
    if (!d) fail(`the screen shows no "${name}"`);
    await page.touchscreen.tap((d.box[0] + d.box[2] / 2) / scale, (d.box[1] + d.box[3] / 2) / scale);
    await page.waitForTimeout(150);
  }
  async function shot(label) {
    const png = await page.screenshot({ type: "png" });
    if (shotsDir) fs.writeFileSync(path.join(shotsDir, label + ".png"), png);
    return png;
  }
  return { context, page, cdp, wire, state, waitFor, menu, tapItem, shot, log };
}

function printWire(label, wire) {
  const rows = wire.filter(w => !w.fromWorker && !w.fromCache);
  let total = 0;
  for (const w of rows) {
    const name = new URL(w.url).pathname.replace(/^\/b-[0-9a-f]+\//, "b-*/") || "/";
    console.log(`wire ${label.padEnd(10)} ${name.padEnd(24)} ${kb(w.bytes).padStart(8)} ${w.encoding}`);
    total += w.bytes;
  }
  console.log(`wire ${label.padEnd(10)} ${"everything".padEnd(24)} ${kb(total).padStart(8)} (${total} bytes)`);
  return total;
}

async function firstVisitOfflineAndUpdate(browser, base, build, rebuilt, servers) {
  const phone = await openPhone(browser, { width: 844, height: 390, scale: 2 });
  const { page, context } = phone;
  await page.goto(base);
  await phone.menu("on the first visit");
  const menuMs = await page.evaluate(() => window.wrMenuAt);
  const total = printWire("loopback", phone.wire);
  console.log(`menu after ${menuMs.toFixed(0)} ms from navigation (loopback)`);
  // The budget is 1 MB; docs/PERFORMANCE.md says where the bytes are and what to cut next.
  check(total <= 1000 * 1000, `the first visit takes ${kb(total)} (${total} bytes) on the wire (at most 1 MB)`);
  const brotli = phone.wire.filter(w => /\.(wasm|data|js)$/.test(w.url));
  check(brotli.length === 3 && brotli.every(w => w.encoding === "br"),
    `script, wasm and data come brotli-compressed (${brotli.map(w => w.encoding).join(", ")})`);

  // The page is installable: a manifest with a name, landscape, full screen and both icons.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const r = await fetch(link.href);
    return { type: r.headers.get("content-type"), body: await r.json() };
  });
  const icons = (manifest.body.icons || []).map(i => i.sizes).sort().join(",");
  check(manifest.body.short_name && manifest.body.display === "fullscreen" &&
    manifest.body.orientation === "landscape" && manifest.body.theme_color && icons === "192x192,512x512",
    `the manifest: "${manifest.body.name}", ${manifest.body.display}, ${manifest.body.orientation}, icons ${icons}`);
  const iconOk = await page.evaluate(async () => {
    const sizes = [];
    for (const n of [192, 512]) {
      const img = new Image();
      img.src = `icon-${n}.png`;
      await img.decode();
      sizes.push(`${img.naturalWidth}x${img.naturalHeight}`);
    }
    return sizes.join(",");
  });
  check(iconOk === "192x192,512x512", `the icons decode at ${iconOk}`);

  // The worker keeps this build.
  await until(page, async build => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active || !navigator.serviceWorker.controller) return false;
    const keys = await caches.keys();
    if (!keys.includes("whisker-rain-" + build)) return false;
    return (await (await caches.open("whisker-rain-" + build)).keys()).length === 8;
  }, build, 20000, "the offline copy");
  check(true, `the worker keeps build ${build} for offline play`);
  await phone.shot("phone-844x390-menu");

  // --- offline: no server at all and the browser offline; the page reloads and plays.
  await servers.stop();
  await context.setOffline(true);
  phone.wire.length = 0;
  await page.reload();
  let s = await phone.menu("offline");
  check(await page.evaluate(() => window.wrBuild) === build, "offline, the kept build came back");
  await phone.tapItem("StartButton");
  s = await phone.waitFor("play to start offline", s => s.mode !== "MENU", 5000);
  const frame = s.frame;
  s = await phone.waitFor("frames to run offline", s => s.frame > frame + 30, 5000);
  check(true, `offline, the start button leads into ${s.mode}`);
  await phone.shot("phone-offline-play");

  // --- a rebuilt game on the same address: the next visit takes it, and only it is kept.
  servers.swap();
  await servers.start();
  await context.setOffline(false);
  await page.reload();
  await phone.menu("after the rebuild");
  check(await page.evaluate(() => window.wrBuild) === rebuilt, `the next visit runs the rebuilt game (${rebuilt})`);
  await until(page, async rebuilt => {
    const keys = (await caches.keys()).filter(k => k.startsWith("whisker-rain-"));
    const c = keys.length === 1 && keys[0] === "whisker-rain-" + rebuilt && await caches.open(keys[0]);
    return c && (await c.keys()).length === 8 && navigator.serviceWorker.controller !== null;
  }, rebuilt, 20000, "only the rebuilt game's copy");
  check(true, "the old build's copy is gone and the rebuilt one is kept");
  // And offline once more: the rebuilt game, never a mix.
  await servers.stop();
  await context.setOffline(true);
  await page.reload();
  await phone.menu("offline after the rebuild");
  const files = await page.evaluate(() => performance.getEntriesByType("resource").map(e => e.name)
    .filter(n => /whisker-rain\.(js|wasm|data)$/.test(n)));
  const offlineBuild = await page.evaluate(() => window.wrBuild);
  check(offlineBuild === rebuilt && files.length === 3 &&
    files.every(f => f.includes(`/b-${rebuilt}/`)), `offline again: page ${offlineBuild} and all ${files.length} files of ${rebuilt} (${files.map(f => new URL(f).pathname).join(" ")})`);
  await context.setOffline(false);
  await servers.start();
  await context.close();
}

// The interface inside the safe area, and the scenery over the whole screen: on a wider or a
// squarer screen than the 16:9 field the sky and the ground fill the bands.
function checkScreen(label, s, shot) {
  const [sx, sy, sw, sh] = s.safeArea;  // from the bottom left
  const top = s.screenHeight - sy - sh;
  const ui = s.drawn.filter(d => d.space === "canvas" && d.color[3] > 0 && d.box[2] > 0);
  check(ui.length > 0, `${label}: the interface is on the screen (${ui.length} items)`);
  const outside = ui.filter(d =>
    !(d.box[2] >= s.screenWidth - 1 && d.box[3] >= s.screenHeight - 1) &&  // a full-screen dimmer
    (d.box[0] < sx - 1 || d.box[1] < top - 1 || d.box[0] + d.box[2] > sx + sw + 1 ||
      d.box[1] + d.box[3] > top + sh + 1));
  check(outside.length === 0, `${label}: every interface item inside the safe area [${s.safeArea}]` +
    (outside.length ? ` (outside: ${outside.map(d => `${d.name} ${d.box}`).join("; ")})` : ""));
  const black = [];
  for (const [x, y] of [[2, 2], [shot.width - 3, 2], [2, shot.height - 3], [shot.width - 3, shot.height - 3],
    [2, shot.height / 2], [shot.width - 3, shot.height / 2], [shot.width / 2, 2], [shot.width / 2, shot.height - 3]]) {
    const p = shot.at(x, y);
    if (Math.max(...p) < 24) black.push(`(${Math.round(x)}, ${Math.round(y)})`);
  }
  check(black.length === 0, `${label}: the scenery reaches every edge of the screen` +
    (black.length ? ` (black at ${black.join(" ")})` : ""));
}

// The game at a phone's sizes (sideways, with a notch on the left and the home bar at the
// bottom), a 4:3 tablet's and a 21:9 phone's.
async function phoneSizes(browser, base) {
  for (const size of [{ width: 844, height: 390, scale: 2, label: "844x390", notch: true },
    { width: 780, height: 360, scale: 3, label: "780x360", notch: true },
    { width: 1024, height: 768, scale: 2, label: "1024x768" },
    { width: 840, height: 360, scale: 2, label: "840x360" }]) {
    const phone = await openPhone(browser, size);
    const { page } = phone;
    await page.goto(base);
    await phone.menu(`at ${size.label}`);
    if (size.notch) {
      await page.evaluate(() => {
        document.getElementById("safe").style.padding = "0px 0px 21px 47px";
        window.dispatchEvent(new Event("resize"));
      });
      const left = 47 * size.scale;
      const s = await phone.waitFor("the notch to reach the game", s => s.safeArea[0] === left, 3000);
      check(s.screenWidth === size.width * size.scale && s.safeArea[1] === 21 * size.scale,
        `${size.label}: a ${s.screenWidth}x${s.screenHeight} screen with a safe area of [${s.safeArea}]`);
    }
    const name = `phone-${size.label}${size.notch ? "-notch" : ""}`;
    await page.waitForTimeout(300);
    checkScreen(`${size.label} menu`, await phone.state(), decodePng(await phone.shot(`${name}-menu`)));
    await phone.tapItem("StartButton");
    await phone.waitFor(`play at ${size.label}`, s => s.mode !== "MENU", 5000);
    await page.waitForTimeout(1500);
    const png = await phone.shot(`${name}-play`);
    checkScreen(`${size.label} play`, await phone.state(), decodePng(png));
    await phone.context.close();
  }
  // Upright: the game's own card asks to turn the phone, the game stands still behind it; turned
  // sideways it plays, and turned upright mid-run it waits behind the pause panel afterwards.
  const phone = await openPhone(browser, { width: 390, height: 844, scale: 2 });
  const { page } = phone;
  await page.goto(base);
  await phone.menu("upright");
  const cardShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  let s = await phone.waitFor("the game to stand still behind the card", s => s.background === 1, 3000);
  check(await cardShown(), "upright, the turn card covers the game and the game stands still");
  await page.waitForTimeout(1300);  // the drawn phone mid-turn
  await phone.shot("phone-390x844-turn-card");
  await page.evaluate(() => { document.getElementById("turn").lang = "ko"; });
  await phone.shot("phone-390x844-turn-card-ko");
  const cardText = await page.evaluate(() => [...document.querySelectorAll("#turn p")].map(p => p.textContent));
  check(cardText.length === 2 && cardText.every(t => t.length > 0), `the card in both languages: ${cardText.join(" / ")}`);
  await page.setViewportSize({ width: 844, height: 390 });
  s = await phone.waitFor("the turn to sideways", s => s.screenWidth === 1688 && s.background === 0, 5000);
  check(!(await cardShown()), "sideways, the card is gone and the game runs");
  await phone.tapItem("StartButton");
  s = await phone.waitFor("play after the turn", s => s.mode !== "MENU", 5000);
  await page.waitForTimeout(1000);
  await phone.shot("phone-390x844-turned-play");
  await page.setViewportSize({ width: 390, height: 844 });
  s = await phone.waitFor("the card mid-run", s => s.background === 1, 5000);
  check(await cardShown() && s.pausePanelOn === 1, "turned upright mid-run: the card, the game paused behind it");
  await page.setViewportSize({ width: 844, height: 390 });
  s = await phone.waitFor("the game back sideways", s => s.background === 0 && s.screenWidth === 1688, 5000);
  await page.waitForTimeout(300);
  s = await phone.state();
  check(s.pausePanelOn === 1 && s.timeScale === 0,
    `turned back, the game waits behind its pause panel (panel ${s.pausePanelOn}, time scale ${s.timeScale})`);
  await phone.shot("phone-turned-back-paused");
  await phone.context.close();
}

// The first tap on a phone takes the whole screen; leaving it pauses, and the tap that comes
// back resumes without pressing what it lands on.
async function fullScreen(browser, base) {
  const phone = await openPhone(browser, { width: 844, height: 390, scale: 2 });
  const { page } = phone;
  await page.goto(base);
  await phone.menu("for full screen");
  check(await page.evaluate(() => document.fullscreenElement === null), "not full screen before a tap");
  await phone.tapItem("StartButton");
  await until(page, () => document.fullscreenElement !== null, null, 3000, "full screen after the first tap");
  let s = await phone.waitFor("play to start", s => s.mode !== "MENU", 5000);
  check(true, `the first tap asks for the whole screen and starts ${s.mode}`);
  await page.waitForTimeout(500);
  await page.evaluate(() => document.exitFullscreen());
  s = await phone.waitFor("the pause on leaving full screen", s => s.pausePanelOn === 1, 3000);
  check(s.timeScale === 0 && s.background === 0,
    `leaving full screen pauses the game behind its pause panel (time scale ${s.timeScale})`);
  await phone.shot("phone-left-full-screen");
  await phone.tapItem("ResumeButton");
  s = await phone.waitFor("the game to resume", s => s.pausePanelOn === 0 && s.timeScale > 0, 3000);
  await until(page, () => document.fullscreenElement !== null, null, 3000, "full screen again");
  check(true, "resuming asks for the whole screen again");
  await phone.context.close();
}

// A first visit over a slow phone connection: 1.6 Mbit/s down, 150 ms round trip.
async function throttled(browser, base, build) {
  const phone = await openPhone(browser, { width: 844, height: 390, scale: 2 });
  await phone.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await phone.page.goto(base);
  await phone.menu("over a throttled connection", 120000);
  const menuMs = await phone.page.evaluate(() => window.wrMenuAt);
  printWire("1.6Mbit/s", phone.wire);
  console.log(`menu after ${menuMs.toFixed(0)} ms from navigation (1.6 Mbit/s, 150 ms round trip)`);
  check(await phone.page.evaluate(() => window.wrBuild) === build, "the throttled visit runs the served build");
  await phone.context.close();
}

main().catch(e => {
  if (!process.exitCode) {
    console.error("FAIL " + (e && e.stack || e));
    process.exitCode = 1;
  }
});
