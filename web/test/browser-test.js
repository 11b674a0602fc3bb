#!/usr/bin/env node
// The browser build in headless Chromium at a phone's size with touch: reaches the menu, turns
// the music off in the settings, starts the game (the tutorial, on a fresh profile), plays its
// first lesson with drags on the touch stick, taps through the popup that follows, checks what
// the canvas shows against what the game says it drew (also after the GPU took the canvas's
// context and gave it back, and that a tap loads the game again when it does not), and after a
// reload that the setting came back from IndexedDB. On a page of its own: switching to another
// tab pauses the game, and it waits behind the pause panel when the tab comes back. Prints the
// build's sizes and the time from page load to the menu.
//
//   node browser-test.js WEB_DIR SPRITES_DIR [--shots DIR]
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { parseArgs, check, fail, failures, serve, chromiumPath, launchChromium, decodePng } =
  require("./harness");

const { paths: [webDir, spritesDir], shotsDir } =
  parseArgs("node browser-test.js WEB_DIR SPRITES_DIR [--shots DIR]", 2);


// --- colours an SVG declares (fills and gradient stops), as [r, g, b] 0..255.
function svgColours(sprite) {
  const file = path.join(spritesDir, sprite + ".svg");
  const text = fs.readFileSync(file, "utf8");
  const colours = [];
  for (const m of text.matchAll(/(?:fill|stop-color)="#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})"/g)) {
    let hex = m[1];
    if (hex.length === 3) hex = hex.split("").map(c => c + c).join("");
    colours.push([0, 2, 4].map(i => parseInt(hex.substr(i, 2), 16)));
  }
  return colours;
}
function distance(a, b) {
  return Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
}

function gz(file) {
  const raw = fs.readFileSync(file);
  return { raw: raw.length, gzip: zlib.gzipSync(raw, { level: 9 }).length };
}

// A page of its own browser context that the automation library leaves alone. The library
// emulates focus on every page it drives, and under that emulation a page stays "visible"
// whatever the browser does; this page sees the browser's own visibility changes, such as
// another tab of its window coming to the front. It is driven over the browser's DevTools
// protocol directly.
async function plainPage(browser, url) {
  const cdp = await browser.newBrowserCDPSession();
  const { browserContextId } = await cdp.send("Target.createBrowserContext");
  const { targetId } = await cdp.send("Target.createTarget", { url, browserContextId });
  const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: false });
  let next = 0;
  const waiting = new Map();
  cdp.on("Target.receivedMessageFromTarget", e => {
    if (e.sessionId !== sessionId) return;
    const m = JSON.parse(e.message);
    if (m.id && waiting.has(m.id)) {
      waiting.get(m.id)(m);
      waiting.delete(m.id);
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++next;
    waiting.set(id, m => m.error ? reject(new Error(`${method}: ${m.error.message}`)) : resolve(m.result));
    cdp.send("Target.sendMessageToTarget", { sessionId, message: JSON.stringify({ id, method, params }) })
      .catch(reject);
  });
  const evaluate = async expression => {
    const r = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  let other = null;
  return {
    evaluate,
    async click(x, y) {
      for (const type of ["mousePressed", "mouseReleased"]) {
        await send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
      }
    },
    // Another tab of the same window to the front, as a player switching tabs does.
    async hide() {
      if (!other) ({ targetId: other } = await cdp.send("Target.createTarget", { url: "about:blank", browserContextId }));
      await cdp.send("Target.activateTarget", { targetId: other });
    },
    async show() {
      await cdp.send("Target.activateTarget", { targetId });
    },
    async screenshot() {
      return Buffer.from((await send("Page.captureScreenshot", { format: "png" })).data, "base64");
    },
    async close() {
      await cdp.send("Target.disposeBrowserContext", { browserContextId }).catch(() => {});
      await cdp.detach().catch(() => {});
    },
  };
}

// Switching to another tab mid-run: the game pauses as its pause button does, with time
// stopped, and writes the settings out; back on the page it waits behind the pause panel.
async function hiddenPage(browser, base) {
  const page = await plainPage(browser, base);
  const state = () => page.evaluate("typeof Module !== 'undefined' && Module._wr_state_json ? " +
    "JSON.parse(Module.UTF8ToString(Module._wr_state_json())) : null");
  const visibility = () => page.evaluate("document.visibilityState");
  async function waitFor(what, test, timeoutMs) {
    const until = Date.now() + timeoutMs;
    let s;
    while (Date.now() < until) {
      s = await state().catch(() => null);
      if (s && test(s)) return s;
      await new Promise(r => setTimeout(r, 50));
    }
    fail(`${what} within ${timeoutMs} ms (last state: ${JSON.stringify(s && { ...s, drawn: undefined })})`);
  }
  try {
    let s = await waitFor("the menu on a page of its own", s => s.mode === "MENU" && s.menuOn === 1, 30000);
    const start = s.drawn.find(d => d.name === "StartButton");
    if (!start) fail("the plain page's menu shows no start button");
    const ratio = await page.evaluate("window.devicePixelRatio");
    await page.click((start.box[0] + start.box[2] / 2) / ratio, (start.box[1] + start.box[3] / 2) / ratio);
    s = await waitFor("the tutorial to start running", s => s.mode === "TUTORIAL" && s.timeScale > 0 &&
      s.pausePanelOn === 0, 5000);
    const frames = s.frame;
    await waitFor("frames to run", s => s.frame > frames + 10, 3000);
    check(await visibility() === "visible", "the page is visible while it plays");

    await page.hide();
    check(await visibility() === "hidden", "another tab to the front hides the page (the browser's own change)");
    s = await state();
    check(s.background === 1 && s.pausePanelOn === 1 && s.timeScale === 0,
      `the hidden page is paused: background ${s.background}, pause panel ${s.pausePanelOn}, time scale ${s.timeScale}`);
    const stored = await page.evaluate("new TextDecoder().decode(Module.FS.readFile('/prefs/whisker-rain.prefs'))");
    check(/\bIsTutoralClear\t/.test(stored) || /\bJelly\t/.test(stored),
      "the preference file is written when the page is hidden");

    await page.show();
    check(await visibility() === "visible", "the page is visible again");
    const back = s.frame;
    s = await waitFor("frames to run again", s => s.background === 0 && s.frame > back + 20, 5000);
    check(s.pausePanelOn === 1 && s.timeScale === 0 && s.mode === "TUTORIAL",
      `shown again, the game waits behind the pause panel (panel ${s.pausePanelOn}, time scale ${s.timeScale})`);
    if (shotsDir) fs.writeFileSync(path.join(shotsDir, "shown-after-hidden.png"), await page.screenshot());
  } finally {
    await page.close();
  }
}

async function main() {
  const executablePath = chromiumPath();
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(executablePath).catch(e => { server.close(); throw e; });
  try {
    await run(browser, base);
    await hiddenPage(browser, base);
    if (failures() > 0) fail(`${failures()} check(s) failed`);
    console.log("browser test passed");
  } finally {
    await browser.close();
    server.close();
  }
}

async function run(browser, base) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = [];
  page.on("console", m => log.push(m.text()));
  page.on("pageerror", e => log.push("page error: " + e.message));
  page.on("crash", () => console.error("the page crashed; its last lines:\n" + log.slice(-20).join("\n")));
  const cdp = await context.newCDPSession(page);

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
  const drawn = (s, name) => s.drawn.filter(d => d.name === name);
  function item(s, name) {
    const found = drawn(s, name).find(d => d.kind === "sprite") || drawn(s, name)[0];
    if (!found) fail(`the screen shows no "${name}" (drawn: ${[...new Set(s.drawn.map(d => d.name))].join(", ")})`);
    return found;
  }
  // Render boxes are in device pixels from the top left; touches are in CSS pixels.
  const scale = 2;
  const centre = d => ({ x: (d.box[0] + d.box[2] / 2) / scale, y: (d.box[1] + d.box[3] / 2) / scale });
  async function tap(d) {
    const c = centre(d);
    await page.touchscreen.tap(c.x, c.y);
    await page.waitForTimeout(150);
  }
  async function touch(type, x, y) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  }
  async function pixels(label) {
    const png = await page.screenshot({ type: "png" });
    if (shotsDir) fs.writeFileSync(path.join(shotsDir, label + ".png"), png);
    return decodePng(png);
  }
  // The pixel at a point of an item's box is one of the colours its art declares, times its tint.
  async function checkArt(shot, d, fx, fy, what) {
    const x = d.box[0] + d.box[2] * fx;
    const y = d.box[1] + d.box[3] * fy;
    const got = shot.at(x, y);
    const wanted = svgColours(d.sprite).map(c => c.map((v, i) => v * d.color[i]));
    const best = wanted.reduce((b, c) => Math.min(b, distance(c, got)), 1e9);
    check(best <= 24, `${what}: pixel (${Math.round(x)}, ${Math.round(y)}) is rgb(${got}) and ` +
      `${d.sprite}.svg's nearest colour is ${best} away`);
  }

  // --- load, menu.
  const loadStart = Date.now();
  await page.goto(base);
  await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: 30000 })
    .catch(() => fail(`the menu within 30 s (page log: ${log.slice(-10).join(" | ")})`));
  const menuMs = await page.evaluate(() => window.wrMenuAt - window.wrStartedAt);
  const wallMs = Date.now() - loadStart;
  let s = await waitFor("the main menu", s => s.mode === "MENU" && s.menuOn === 1, 10000);
  check(s.screenWidth === 1688 && s.screenHeight === 780, `the screen is 1688x780 device pixels (${s.screenWidth}x${s.screenHeight})`);
  await page.waitForTimeout(300);
  s = await state();
  let shot = await pixels("landscape-menu");
  const sky = s.drawn.find(d => d.kind === "sprite" && d.sprite === "bg_sky_wide");
  if (check(!!sky, "the sky is drawn")) {
    // It reaches past the 16:9 field on this wider screen: the bands beside it are sky too.
    const [x, y, w, h] = sky.box;
    check(x <= 0 && y <= 0 && x + w >= shot.width && y + h >= shot.height,
      `the sky covers the whole screen (box ${sky.box})`);
    await checkArt(shot, sky, (2 - x) / w, (shot.height * 0.02 - y) / h, "sky in the left band");
    await checkArt(shot, sky, (shot.width - 3 - x) / w, (shot.height * 0.02 - y) / h, "sky in the right band");
    const top = shot.at(shot.width / 2, 2);
    check(distance(top, svgColours("bg_sky_wide")[0]) <= 24, `the screen's top centre is sky blue (rgb(${top}))`);
  }
  const start = item(s, "StartButton");
  await checkArt(shot, start, 0.5, 0.1, "start button face");

  // --- the GPU takes the canvas's context and gives it back with nothing in it (a phone does so
  // to a page in the background): the menu is drawn again, and the taps below still reach it.
  const lose = await page.evaluate(() => {
    const gl = document.getElementById("canvas").getContext("webgl");
    window.wrLoseContext = gl && gl.getExtension("WEBGL_lose_context");
    if (!window.wrLoseContext) return false;
    window.wrLoseContext.loseContext();
    return true;
  });
  if (check(lose, "the canvas's context can be taken (WEBGL_lose_context)")) {
    s = await waitFor("the game to hear its context was lost", s => s.graphicsLost === 1, 3000);
    await page.evaluate(() => window.wrLoseContext.restoreContext());
    s = await waitFor("the context to come back", s => s.graphicsLost === 0, 3000);
    await page.waitForTimeout(300);
    s = await state();
    shot = await pixels("landscape-menu-after-context-loss");
    const skyAgain = s.drawn.find(d => d.kind === "sprite" && d.sprite === "bg_sky_wide");
    if (check(!!skyAgain, "the sky is drawn after the context came back")) {
      const top = shot.at(shot.width / 2, 2);
      check(distance(top, svgColours("bg_sky_wide")[0]) <= 24,
        `after the context came back the screen's top centre is sky blue (rgb(${top}))`);
    }
    await checkArt(shot, item(s, "StartButton"), 0.5, 0.1, "start button face after the context came back");
    const noticeShown = () => page.evaluate(() => !document.getElementById("graphics-notice").hidden);
    check(!await noticeShown(), "no notice while the picture is back");

    // Taken and not given back: after a few seconds a notice offers to load the game again,
    // and a tap on it does.
    await page.evaluate(() => window.wrLoseContext.loseContext());
    s = await waitFor("the game to hear its context was lost again", s => s.graphicsLost === 1, 3000);
    check(!await noticeShown(), "no notice right after the loss");
    await page.waitForFunction(() => !document.getElementById("graphics-notice").hidden, null,
      { timeout: 6000 }).catch(() => fail("the notice within 6 s of a loss with no restore"));
    shot = await pixels("landscape-graphics-notice");
    await Promise.all([page.waitForNavigation({ timeout: 10000 }), page.tap("#graphics-notice")]);
    await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: 30000 })
      .catch(() => fail(`the menu within 30 s of the reload (page log: ${log.slice(-10).join(" | ")})`));
    s = await waitFor("the main menu after the reload", s => s.mode === "MENU" && s.menuOn === 1 &&
      s.graphicsLost === 0, 10000);
    check(!await noticeShown(), "a tap on the notice loaded the game again, drawn, without the notice");
  }

  // --- settings: music off. Browsers hold sound until a gesture: the first tap starts it.
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
    Module.SDL2.audioContext.state : "none");
  const audioBefore = await audio();
  const musicBefore = s.bgmOn;
  await tap(item(s, "SettingsButton"));
  const audioAfter = await audio();
  // Headless Chromium may let sound run before any gesture, so only "after" is held to a value.
  check(audioAfter === "running", `sound runs after the first tap (audio ${audioBefore} before, ${audioAfter} after)`);
  s = await waitFor("the settings panel", s => drawn(s, "MusicToggle").length > 0, 5000);
  await tap(item(s, "MusicToggle"));
  s = await waitFor("the music setting to change", s => s.bgmOn !== musicBefore, 3000);
  check(s.bgmOn === 1 - musicBefore, `music is ${s.bgmOn ? "on" : "off"} after its toggle`);
  await tap(item(s, "CloseButton"));
  s = await waitFor("the menu again", s => drawn(s, "SettingsPanel").length === 0 && drawn(s, "StartButton").length > 0, 3000);

  // --- start: a fresh profile gets the tutorial, its first lesson the stick.
  await tap(item(s, "StartButton"));
  s = await waitFor("the tutorial's movement lesson", s => s.mode === "TUTORIAL" && s.tutorialState === 2, 5000);
  const w = 844, h = 390;
  const from = { x: w * 0.3, y: h * 0.7 };
  await touch("touchStart", from.x, from.y);
  for (let i = 1; i <= 6; i++) await touch("touchMove", from.x + i * 20, from.y);
  s = await waitFor("a full push right to count", s => s.tutorialRight === 1, 3000);
  await page.waitForTimeout(600);
  for (let i = 1; i <= 12; i++) await touch("touchMove", from.x + 120 - i * 20, from.y);
  s = await waitFor("a full push left to count", s => s.tutorialLeft === 1, 3000);
  await page.waitForTimeout(400);
  await touch("touchEnd");
  s = await waitFor("the lesson to pass (both pushes and 3 s)", s => s.tutorialState === 3, 6000);
  check(true, "first lesson passed with touch drags on the stick");

  // --- the lesson's game: hit (a popup) or a clear (a popup) comes within seconds.
  s = await waitFor("a popup", s => s.popupOn === 1, 45000);
  await page.waitForTimeout(400);
  s = await state();
  shot = await pixels("landscape-popup");
  const popupButton = item(s, "PopupButton");
  await checkArt(shot, popupButton, 0.5, 0.1, "popup button face");
  check(item(s, "PopupText") !== undefined && s.popupText.length > 0, `the popup says "${s.popupText.replace(/\n/g, " ")}"`);
  await tap(popupButton);
  s = await waitFor("the popup to close", s => s.popupOn === 0, 3000);
  check(true, "popup tapped through");

  // --- a notch: the page's safe-area insets reach the game's screen.
  await page.evaluate(() => {
    document.getElementById("safe").style.padding = "0px 0px 0px 44px";
    window.dispatchEvent(new Event("resize"));
  });
  s = await waitFor("the safe area to follow the page", s => s.safeArea[0] === 88, 3000);
  check(s.safeArea[0] === 88 && s.safeArea[2] === 1688 - 88 && s.safeArea[3] === 780,
    `a 44 px inset on the left is a safe area of [${s.safeArea}] device pixels`);
  await page.evaluate(() => {
    document.getElementById("safe").style.padding = "";
    window.dispatchEvent(new Event("resize"));
  });
  s = await waitFor("the whole screen to be safe again", s => s.safeArea[0] === 0, 3000);

  // --- portrait: the 16:9 world letterboxed into a tall phone.
  await page.setViewportSize({ width: 390, height: 844 });
  s = await waitFor("the screen to turn", s => s.screenWidth === 780 && s.screenHeight === 1688, 5000);
  await page.waitForTimeout(300);
  shot = await pixels("portrait");
  check(shot.width === 780 && shot.height === 1688, `portrait shot is ${shot.width}x${shot.height}`);
  await page.setViewportSize({ width: 844, height: 390 });

  // --- reload: the setting comes back from IndexedDB.
  await page.reload();
  await page.waitForFunction(() => window.wrMenuAt !== undefined, null, { timeout: 30000 })
    .catch(() => fail("the menu after a reload within 30 s"));
  s = await waitFor("the menu after the reload", s => s.mode === "MENU", 10000);
  check(s.bgmOn === 1 - musicBefore, `after a reload the music is still ${s.bgmOn ? "on" : "off"}`);
  await page.setViewportSize({ width: 390, height: 844 });
  s = await waitFor("the menu upright", s => s.screenWidth === 780 && drawn(s, "StartButton").length > 0, 5000);
  await page.waitForTimeout(300);
  s = await state();
  // Upright, a phone shows the game's own card asking to turn it (phone-test.js checks it).
  const turnCard = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  check(turnCard !== "none", `upright, the turn card covers the menu (${turnCard})`);
  shot = await pixels("portrait-menu");

  // --- figures.
  const sizes = { wasm: gz(path.join(webDir, "whisker-rain.wasm")), js: gz(path.join(webDir, "whisker-rain.js")),
    data: gz(path.join(webDir, "whisker-rain.data")) };
  const font = path.join(webDir, "..", "web-assets", "fonts", "NanumGothic.ttf");
  if (fs.existsSync(font)) sizes.font = gz(font);
  const kb = n => (n / 1024).toFixed(0) + " KB";
  for (const [name, size] of Object.entries(sizes)) {
    console.log(`size ${name.padEnd(5)} ${kb(size.raw).padStart(8)} raw ${kb(size.gzip).padStart(8)} gzip`);
  }
  const total = sizes.wasm.gzip + sizes.js.gzip + sizes.data.gzip;
  console.log(`size wasm+js+data ${kb(total)} gzip (font inside data)`);
  console.log(`menu after ${menuMs.toFixed(0)} ms from page start (${wallMs} ms from navigation)`);
}

main().catch(e => {
  if (!process.exitCode) {
    console.error("FAIL " + (e && e.stack || e));
    process.exitCode = 1;
  }
});
