// One start of the game's page in headless Chromium (SwiftShader), as a first visit on a phone
// whose screen has the desktop bench's pixels (360 x 640 at 3 device pixels each: 1080 x 1920),
// then a stretch of a match played by taps:
//   node bench/web/start.js --page DIR --modules DIR [--play SECONDS] [--phases 1]
// Prints "web.NAME VALUE" lines, times in ms from the navigation's start in the page's own clock:
// the files fetched, the runtime ready (wasm compiled and instantiated), the first frame, the
// first frame at which a card takes a tap, and the frames a second while the match is played;
// with --phases 1, instead of the play, the game's own report of where its start went.
'use strict';

const path = require('path');
const d = require('../../tests/web/page_driver');

function options() {
  const args = process.argv.slice(2);
  const o = { play: 5 };
  for (let i = 0; i + 1 < args.length; i += 2) o[args[i].replace(/^--/, '')] = args[i + 1];
  if (!o.page || !o.modules) throw new Error('usage: start.js --page DIR --modules DIR [--play S]');
  o.page = path.resolve(o.page);
  o.modules = path.resolve(o.modules);
  o.play = Number(o.play);
  return o;
}

// Runs in the page before its own script: notes when the runtime is ready, through the hook the
// page hands the game, and watches every animation frame for the game's first frame and its
// first frame that takes a tap, so no poll from outside adds its own delay.
function watchStart(phases) {
  const marks = {};
  window.benchMarks = marks;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      // The game's own report of its phases ends its loop once the cards take taps.
      if (phases) m.arguments = ['--startup-report'];
      const ready = m.onRuntimeInitialized;
      m.onRuntimeInitialized = () => {
        marks.runtimeReady = performance.now();
        if (ready) ready();
      };
    },
  });
  const look = () => {
    if (module && module.calledRun && module.ccall) {
      const s = JSON.parse(module.ccall('tiletable_test_state', 'string', [], []));
      if (!marks.firstFrame && s.frames > 0) marks.firstFrame = performance.now();
      if (s.takesTaps) {
        marks.firstTap = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// Frames drawn a second over `seconds` of a match, a tap where the bot would make it every
// quarter of a second, as a player taps.
async function playRate(page, seconds) {
  const s = await d.until(page, 'the cards at rest', (t) => t.takesTaps && t.boy && t.resting, 60);
  await d.tap(page, s.boy);
  await d.until(page, 'the match', (t) => t.match && !t.boy && !t.girl, 30);
  const first = await d.state(page);
  const began = Date.now();
  while (Date.now() - began < seconds * 1000) {
    const at = await d.nextTap(page);
    if (at) await d.tap(page, at);
    await page.waitForTimeout(250);
  }
  const last = await d.state(page);
  return (1000 * (last.frames - first.frames)) / (Date.now() - began);
}

async function main() {
  const o = options();
  const server = await d.serve(o.page);
  const browser = await d.launch(o.modules);
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 },
      deviceScaleFactor: 3, hasTouch: true, isMobile: true, serviceWorkers: 'block' });
    const page = await context.newPage();
    const problems = [];
    d.watch(page, problems);
    const phases = o.phases === '1';
    page.on('console', (m) => {
      if (m.text().startsWith('startup.phase_ms')) console.log('web.' + m.text().slice(8));
    });
    await page.addInitScript(watchStart, phases);
    await page.goto(server.url);
    await page.waitForFunction(() => window.benchMarks.firstTap, null, { timeout: 120000 });
    const marks = await page.evaluate(() => {
      const fetched = {};
      for (const entry of performance.getEntriesByType('resource')) {
        fetched[entry.name.replace(/.*\//, '')] = entry.responseEnd;
      }
      return Object.assign({ fetched }, window.benchMarks);
    });
    const filesEnd = Math.max(marks.fetched['tiletable.wasm'] || 0, marks.fetched['tiletable.data'] || 0,
      marks.fetched['tiletable.js'] || 0);
    console.log('web.files_fetched_ms ' + filesEnd.toFixed(1));
    console.log('web.runtime_ready_ms ' + marks.runtimeReady.toFixed(1));
    console.log('web.first_frame_ms ' + marks.firstFrame.toFixed(1));
    console.log('web.first_tap_ms ' + marks.firstTap.toFixed(1));
    if (o.play > 0 && !phases) console.log('web.play_fps ' + (await playRate(page, o.play)).toFixed(1));
    if (problems.length) throw new Error(problems.join('; '));
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((e) => {
  console.error('start.js: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
