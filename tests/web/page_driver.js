// What the page tests share: a server for the page on 127.0.0.1 that can be cut off, Debian's
// Chromium through playwright-core, and the game's answers through its test hook
// (app/web_test_hook.cpp). Time here is the browser's own; the game's frames are what they are.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `folder`; stop() closes it. Only GETs of the folder's own files are answered.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: 'http://127.0.0.1:' + server.address().port + '/',
      stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    }));
  });
}

async function launch(modules) {
  const { chromium } = require(path.join(modules, 'playwright-core'));
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    // WebGL 2 on the CPU: SwiftShader, as no test machine has a GPU.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
}

// A phone: its viewport in CSS pixels at three device pixels each, touch as the pointer, and
// sound held until a tap lets it start. Headless Chromium would play sound at once whatever its
// autoplay setting, so each new audio context is held as a phone's browser holds it.
// `locale`, when given, is the browser's language.
async function phone(browser, width, height, locale) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3,
    hasTouch: true, isMobile: true, serviceWorkers: 'allow', ...(locale ? { locale } : {}) });
  await context.addInitScript(() => {
    const Free = window.AudioContext;
    window.AudioContext = class extends Free {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
    window.webkitAudioContext = window.AudioContext;
  });
  return context;
}

// Records what would show a fault: uncaught errors and console errors.
function watch(page, problems) {
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('crash', () => problems.push('the page crashed'));
}

async function state(page) {
  const text = await page.evaluate(() => (window.Module && Module.ccall && Module.calledRun ?
    Module.ccall('tiletable_test_state', 'string', [], []) : '{}'));
  return JSON.parse(text);
}

async function nextTap(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('tiletable_test_next_tap', 'string', [],
    [])));
}

// Polls the game until `done(state)` holds; throws after `seconds`.
async function until(page, what, done, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (done(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await page.waitForTimeout(50);
  }
}

// A finger's tap at a point of the canvas (CSS pixels), as the touch screen sends it.
async function tap(page, at) {
  await page.touchscreen.tap(at[0], at[1]);
}

// The canvas's size in device pixels and the viewport's in CSS pixels.
function canvasSize(page) {
  return page.evaluate(() => ({ width: canvas.width, height: canvas.height,
    viewWidth: innerWidth, viewHeight: innerHeight, ratio: devicePixelRatio }));
}

// Until no copy of the saves is asked for or being written to IndexedDB.
async function savesStored(page) {
  await page.waitForFunction(() => Module.savesPending && !Module.savesPending(), null,
    { timeout: 10000 });
}

module.exports = { serve, launch, phone, watch, state, nextTap, until, tap, canvasSize,
  savesStored };
