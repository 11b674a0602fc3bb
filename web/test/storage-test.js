#!/usr/bin/env node
// The browser build's stored settings in headless Chromium, as players lose them: two tabs of
// the game changing different settings in turn, a reload right after a change, and storage that
// is cleared or blocked while the game runs.
//
//   node storage-test.js WEB_DIR [--shots DIR]
"use strict";

const fs = require("fs");
const path = require("path");
const { parseArgs, check, fail, failures, serve, chromiumPath, launchChromium } =
  require("./harness");

const { paths: [webDir], shotsDir } = parseArgs("node storage-test.js WEB_DIR [--shots DIR]", 1);



// One tab of the game, driven through its own screen: taps on what it says it drew.
async function openTab(context, base, label) {
  const page = await context.newPage();
  const log = [];
  page.on("console", m => log.push(m.text()));
  page.on("pageerror", e => log.push("page error: " + e.message));
  const tab = {
    page,
    log,
    async state() {
      return page.evaluate(() => typeof Module !== "undefined" && Module._wr_state_json ?
        JSON.parse(Module.UTF8ToString(Module._wr_state_json())) : null);
    },
    async waitFor(what, test, timeoutMs) {
      const until = Date.now() + timeoutMs;
      let s = null;
      while (Date.now() < until) {
        s = await tab.state().catch(() => null);
        if (s && test(s)) return s;
        await page.waitForTimeout(25);
      }
      console.error(log.slice(-15).join("\n"));
      fail(`${label}: ${what} within ${timeoutMs} ms`);
    },
    async load() {
      await page.goto(base);
      return tab.waitFor("the main menu", s => s.mode === "MENU" && s.menuOn === 1, 30000);
    },
    async reload() {
      await page.reload();
      return tab.waitFor("the main menu after a reload", s => s.mode === "MENU" && s.menuOn === 1, 30000);
    },
    async tap(name) {
      const s = await tab.state();
      const all = s.drawn.filter(d => d.name === name);
      const d = all.find(d => d.kind === "sprite") || all[0];
      if (!d) fail(`${label}: the screen shows no "${name}"`);
      // Boxes are in device pixels, touches in CSS pixels.
      await page.touchscreen.tap((d.box[0] + d.box[2] / 2) / 2, (d.box[1] + d.box[3] / 2) / 2);
    },
    async openSettings() {
      await tab.tap("SettingsButton");
      await tab.waitFor("the settings panel", s => s.drawn.some(d => d.name === "MusicToggle"), 5000);
    },
    // Flips a switch and waits until the game took it; returns the new value.
    async flip(toggle, field) {
      const before = (await tab.state())[field];
      await tab.tap(toggle);
      const s = await tab.waitFor(`${toggle} to change`, s => s[field] !== before, 5000);
      return s[field];
    },
  };
  return tab;
}

// Tab A turns the music on and off, tab B the sound effects, in turn; after each round a fresh
// tab must see both as they were last set.
async function twoTabs(browser, base) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const a = await openTab(context, base, "tab A");
    const b = await openTab(context, base, "tab B");
    await a.load();
    await b.load();
    await a.openSettings();
    await b.openSettings();
    let lost = 0;
    let music = null;
    let sound = null;
    for (let round = 0; round < 20; round++) {
      await a.page.bringToFront();
      music = await a.flip("MusicToggle", "bgmOn");
      await b.page.bringToFront();
      sound = await b.flip("EffectsToggle", "soundOn");
      if (round % 5 === 4 || round === 0) {
        const fresh = await openTab(context, base, "a fresh tab");
        const s = await fresh.load();
        if (s.bgmOn !== music || s.soundOn !== sound) lost++;
        check(s.bgmOn === music && s.soundOn === sound,
          `round ${round + 1}: a fresh tab sees music ${s.bgmOn} (set ${music}) and sound ${s.soundOn} (set ${sound})`);
        await fresh.page.close();
      }
    }
    check(lost === 0, `no change lost in two tabs × 20 rounds (${lost} checks lost one)`);
  } finally {
    await context.close();
  }
}

// A change, then a reload 0 to 20 ms after the frame that made it: the change is there after
// the reload, 60 times.
async function reloadRightAfter(browser, base) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const tab = await openTab(context, base, "the reloaded tab");
    await tab.load();
    let kept = 0;
    for (let i = 0; i < 60; i++) {
      await tab.openSettings();
      const set = await tab.flip("MusicToggle", "bgmOn");
      const delay = i % 21;
      if (delay > 0) await tab.page.waitForTimeout(delay);
      const s = await tab.reload();
      if (s.bgmOn === set) kept++;
      else console.log(`  change ${i + 1} (reload after ${delay} ms) lost: music ${s.bgmOn}, set ${set}`);
    }
    check(kept === 60, `60 changes each followed by a reload within 0-20 ms: ${kept} kept`);
  } finally {
    await context.close();
  }
}

// IndexedDB cleared under the running game (as the browser's "clear site data" does), then local
// storage too: later changes are kept; with
// both blocked the player is told once, in both languages, and once storage is back the changes
// made meanwhile are kept and the notice goes.
async function clearedAndBlocked(browser, base) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const tab = await openTab(context, base, "the cleared tab");
    await tab.load();
    await tab.openSettings();
    await tab.flip("MusicToggle", "bgmOn");
    const cdp = await context.newCDPSession(tab.page);
    const origin = new URL(base).origin;
    await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
    let kept = 0;
    for (let i = 0; i < 6; i++) {
      if (i === 3) await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "local_storage" });
      const set = await tab.flip("MusicToggle", "bgmOn");
      await tab.page.waitForTimeout(300);  // the IndexedDB copy is written after the change
      const s = await tab.reload();
      if (s.bgmOn === set) kept++;
      await tab.openSettings();
    }
    check(kept === 6, `after IndexedDB and then local storage were cleared, 6 later changes: ${kept} kept`);
    const noticeShown = () => tab.page.evaluate(() => {
      const n = document.getElementById("storage-notice");
      return !!n && !n.hidden && getComputedStyle(n).display !== "none";
    });
    check(!(await noticeShown()), "no notice while storage works");

    // Both stores refuse: local storage throws, IndexedDB cannot be opened.
    await tab.page.evaluate(() => {
      window.wrRealSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException("blocked", "QuotaExceededError"); };
      window.wrRealOpen = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function () { throw new DOMException("blocked", "SecurityError"); };
      Module.IDBFS.dbs = {};
    });
    const blockedMusic = await tab.flip("MusicToggle", "bgmOn");
    const blockedSound = await tab.flip("EffectsToggle", "soundOn");
    await tab.page.waitForFunction(() => {
      const n = document.getElementById("storage-notice");
      return !!n && !n.hidden;
    }, null, { timeout: 5000 }).catch(() => {});
    const notice = { shown: await noticeShown(), text: await tab.page.evaluate(() => {
      const n = document.getElementById("storage-notice");
      return n ? n.innerText : "";
    }) };
    check(notice.shown, "with storage blocked the page shows a notice");
    check(/cannot be saved/.test(notice.text) && /저장할 수 없습니다/.test(notice.text),
      `the notice is in English and Korean ("${notice.text.replace(/\n/g, " / ")}")`);
    const warnings = tab.log.filter(l => /settings cannot be stored/.test(l)).length;
    check(warnings === 1, `said once for the run of failed saves (${warnings} warnings)`);
    if (shotsDir) fs.writeFileSync(path.join(shotsDir, "storage-blocked.png"), await tab.page.screenshot());

    await tab.page.evaluate(() => {
      Storage.prototype.setItem = window.wrRealSetItem;
      IDBFactory.prototype.open = window.wrRealOpen;
    });
    await tab.page.waitForFunction(() => {
      const n = document.getElementById("storage-notice");
      return !n || n.hidden;
    }, null, { timeout: 8000 }).catch(() => {});
    check(notice.shown && !(await noticeShown()),
      "once storage is back the notice goes, without another change");
    const s = await tab.reload();
    check(s.bgmOn === blockedMusic && s.soundOn === blockedSound,
      `the changes made while storage was blocked are kept (music ${s.bgmOn}/${blockedMusic}, sound ${s.soundOn}/${blockedSound})`);
  } finally {
    await context.close();
  }
}

async function main() {
  const executablePath = chromiumPath();
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  // Two tabs run side by side: neither may be slowed for being in the background.
  const browser = await launchChromium(executablePath, ["--disable-renderer-backgrounding",
    "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows"])
    .catch(e => { server.close(); throw e; });
  try {
    await twoTabs(browser, base);
    await reloadRightAfter(browser, base);
    await clearedAndBlocked(browser, base);
    if (failures() > 0) fail(`${failures()} check(s) failed`);
    console.log("storage test passed");
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(e => {
  console.error(e.message);
  process.exit(1);
});
