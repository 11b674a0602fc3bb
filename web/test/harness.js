// What the browser tests share: the command line, the check log, a static server for the
// build's folder, finding and starting Debian's chromium, and reading its screenshots.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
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

// A static server for the build's folder, on a free loopback port. `isolated`: every response
// says the page is cross-origin isolated (opener and embedder policies), without which the page
// gets no SharedArrayBuffer and so no threads.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream" };
const isolation = { "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp" };
function serve(dir, { isolated = false } = {}) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store", ...(isolated ? isolation : {}) });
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

// A screenshot's pixels: 8-bit RGB or RGBA, not interlaced, as the browser writes them.
function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error("screenshot PNG is not 8-bit RGB(A) without interlace");
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, at(x, y) {
    const i = Math.round(y) * stride + Math.round(x) * channels;
    return [out[i], out[i + 1], out[i + 2]];
  } };
}

module.exports = { parseArgs, check, fail, failures, serve, which, chromiumPath, launchChromium,
  decodePng };
