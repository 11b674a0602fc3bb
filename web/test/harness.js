// What the browser tests share: the command line, the check log, a static server for the
// build's folder, and finding and starting Debian's chromium.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

// The positional arguments (as absolute paths) and --shots DIR; exits 2 with the usage line when
// fewer than `needed` are given.
function parseArgs(usage, needed) {
  const args = process.argv.slice(2);
  if (args.length < needed) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  const shotsAt = args.indexOf("--shots");
  return {
    paths: args.slice(0, needed).map(a => path.resolve(a)),
    shotsDir: shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : null,
  };
}

let failureCount = 0;
const startedAt = Date.now();
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what} [${((Date.now() - startedAt) / 1000).toFixed(1)} s]`);
  if (!ok) failureCount++;
  return ok;
}
function fail(what) {
  console.error(`FAIL ${what}`);
  process.exitCode = 1;
  throw new Error(what);
}
const failures = () => failureCount;

// A static server for the build's folder, on a free loopback port.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream" };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function which(program) {
  try {
    return execFileSync("sh", ["-c", `command -v ${program}`]).toString().trim();
  } catch (e) {
    return "";
  }
}

// Debian's chromium found on PATH, or the test fails with what to install.
function chromiumPath() {
  const executablePath = which("chromium");
  if (!executablePath) fail("chromium is not on PATH: install Debian's chromium (scripts/web-test-deps.sh)");
  return executablePath;
}

// Headless chromium without its background connections (the machine's network is closed), and
// sound only after a tap, as a phone has it; `extra` adds flags of a test's own.
async function launchChromium(executablePath, extra = []) {
  try {
    return await chromium.launch({ executablePath, headless: true, args: [
      "--headless", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--no-first-run", "--disable-quic", ...extra,
      "--autoplay-policy=user-gesture-required"] });
  } catch (e) {
    fail(`chromium (${executablePath}) could not start: ${e.message.split("\n")[0]}`);
  }
}

module.exports = { parseArgs, check, fail, failures, serve, which, chromiumPath, launchChromium };
