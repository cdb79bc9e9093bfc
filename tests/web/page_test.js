// The game's page in headless Chromium on a phone's screen, played by touch:
//   node page_test.js SCENARIO --page DIR --modules DIR --shots DIR
// phone: the page loads without an error, the canvas fills the screen at the device's pixel
//   ratio, the sound waits for the first tap, and a tap on a card starts the match and the sound;
//   level 1 is won by taps and its item claimed, a reload shows the saved level and coins, and
//   with the network cut a reload still plays.
// turn: a match started upright goes on after the phone turns on its side; hidden, the page draws
//   nothing and stores the saves, and shown again it plays on; a save removed while a copy of the
//   folder is being written does not come back from the store; a page opened on its side lays
//   out and plays.
// Each check prints "ok - NAME" or "not ok - NAME: why", then "N passed, N failed"; the
// screenshots and the figures (sizes, times, frame rate) go to the shots folder.
'use strict';

const fs = require('fs');
const path = require('path');
const d = require('./page_driver');

function options() {
  const args = process.argv.slice(2);
  const o = { scenario: args[0] };
  for (let i = 1; i + 1 < args.length; i += 2) o[args[i].replace(/^--/, '')] = path.resolve(args[i + 1]);
  if (!o.scenario || !o.page || !o.modules || !o.shots) {
    throw new Error('usage: page_test.js phone|turn --page DIR --modules DIR --shots DIR');
  }
  return o;
}

const results = { passed: 0, failed: 0 };
async function check(name, body) {
  try {
    await body();
    results.passed++;
    console.log('ok - ' + name);
  } catch (e) {
    results.failed++;
    console.log('not ok - ' + name + ': ' + (e && e.message ? e.message : e));
  }
}

function expect(condition, why) {
  if (!condition) throw new Error(why);
}

// The faults the page showed since the last look, which clears them.
function noProblems(problems) {
  const seen = problems.splice(0);
  expect(seen.length === 0, seen.join('; '));
}

// From the navigation's start, in the page's own clock: the first frame and the first one at
// which a card takes a tap.
function startTimes(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const times = {};
    const look = () => {
      if (window.Module && Module.calledRun) {
        const s = JSON.parse(Module.ccall('tiletable_test_state', 'string', [], []));
        if (!times.firstFrame && s.frames > 0) times.firstFrame = performance.now();
        if (s.takesTaps) {
          times.firstTap = performance.now();
          resolve(times);
          return;
        }
      }
      requestAnimationFrame(look);
    };
    look();
  }));
}

// The game's sound as the browser runs it: 'suspended' until a tap lets it start.
function soundState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
    Module.SDL2.audioContext.state : 'none'));
}

async function canvasFills(page, width, height) {
  await page.waitForFunction(([w, h]) => canvas.width === w * devicePixelRatio &&
    canvas.height === h * devicePixelRatio, [width, height], { timeout: 10000 });
  const size = await d.canvasSize(page);
  expect(size.viewWidth === width && size.viewHeight === height,
    'the viewport is ' + size.viewWidth + 'x' + size.viewHeight);
  expect(size.ratio === 3, 'the pixel ratio is ' + size.ratio);
}

// Taps the card once it has come to rest (the game has stopped drawing: a frame on a busy
// machine under SwiftShader may take half a second), then waits for the cards to go and the
// player's first move to be asked for.
async function startMatch(page, card) {
  const s = await d.until(page, 'the cards at rest', (t) => t.takesTaps && t[card] && t.resting,
    60);
  await d.tap(page, s[card]);
  await d.until(page, 'the cards to go', (t) => t.match && !t.boy && !t.girl, 20);
  const end = Date.now() + 30000;
  while (!(await d.nextTap(page))) {
    if (Date.now() > end) throw new Error('no move was asked for after the card');
    await page.waitForTimeout(100);
  }
}

// One move by touch where the bot would make it; true once the match has taken it (it no longer
// waits at that column), false when no move was asked for.
async function move(page) {
  const at = await d.nextTap(page);
  if (!at) return false;
  await d.tap(page, at);
  const end = Date.now() + 5000;
  for (;;) {
    const again = await d.nextTap(page);
    if (!again || again[0] !== at[0] || again[1] !== at[1]) return true;
    if (Date.now() > end) throw new Error('the tap at ' + at + ' was not taken');
    await page.waitForTimeout(50);
  }
}

// The page hidden or shown as a phone's browser does it when another app comes to the front
// (headless Chromium keeps every page visible, so its state is set by hand).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function moves(page, count, seconds) {
  const end = Date.now() + seconds * 1000;
  for (let made = 0; made < count;) {
    if (await move(page)) made++;
    else await page.waitForTimeout(100);
    if (Date.now() > end) throw new Error('only ' + made + ' of ' + count + ' moves in ' + seconds + ' s');
  }
}

// Plays until the level after `level` is saved and its button shows, claiming each item the
// player completes on the way; returns the items claimed and the highest frame rate held over
// two seconds.
async function playToWin(page, level, seconds, shot) {
  const end = Date.now() + seconds * 1000;
  const samples = [];
  let best = 0;
  let shotTaken = false;
  let claims = 0;
  for (let round = 0; ; ++round) {
    const s = await d.state(page);
    const now = Date.now();
    samples.push([now, s.frames]);
    while (samples.length > 1 && now - samples[0][0] > 2000) {
      const [t0, f0] = samples.shift();
      best = Math.max(best, (1000 * (s.frames - f0)) / (now - t0));
    }
    if (s.level > level && s.next) return { claims, framesPerSecond: best };
    if (now > end) throw new Error('not won in ' + seconds + ' s: ' + JSON.stringify(s));
    if (s.claim) {
      // A tap before the item has arrived in the panel does nothing: tap again, as a player.
      await d.tap(page, s.claim);
      await page.waitForTimeout(300);
      if (!(await d.state(page)).claim) claims++;
      continue;
    }
    const at = await d.nextTap(page);
    if (at) await d.tap(page, at);
    if (!shotTaken && round >= 30) {
      await page.screenshot({ path: shot });
      shotTaken = true;
    }
    await page.waitForTimeout(100);
  }
}

async function phone(o, browser, figures) {
  const server = await d.serve(o.page);
  const context = await d.phone(browser, 390, 844);
  const page = await context.newPage();
  const problems = [];
  d.watch(page, problems);
  let saved;
  await check('the page loads and a card takes a tap, with no error', async () => {
    await page.goto(server.url);
    Object.assign(figures, await startTimes(page));
    await d.until(page, 'the cards at rest', (t) => t.takesTaps && t.resting, 60);
    await page.screenshot({ path: path.join(o.shots, 'phone-cards.png') });
    noProblems(problems);
  });
  await check('the canvas fills the screen at the pixel ratio', () => canvasFills(page, 390, 844));
  await check('the sound waits for the first tap', async () => {
    const sound = await soundState(page);
    expect(sound === 'suspended', 'before any tap the sound is ' + sound);
  });
  await check('a tap on a card starts the match', () => startMatch(page, 'boy'));
  await check('the sound runs from that tap', async () => {
    const sound = await soundState(page);
    expect(sound === 'running', 'after the tap the sound is ' + sound);
  });
  await check('level 1 is won by taps and its item claimed', async () => {
    const played = await playToWin(page, 1, 240, path.join(o.shots, 'phone-mid-match.png'));
    figures.midMatchFramesPerSecond = played.framesPerSecond;
    expect(played.claims > 0, 'no item was claimed');
    await page.screenshot({ path: path.join(o.shots, 'phone-won.png') });
    saved = await d.state(page);
    expect(saved.level === 2, 'the saved level is ' + saved.level);
    await d.savesStored(page);
    noProblems(problems);
  });
  await check('a reload shows the saved level and coins', async () => {
    expect(saved, 'nothing was saved');
    await page.reload();
    const s = await d.until(page, 'a frame', (t) => t.frames > 0, 60);
    expect(s.level === saved.level && s.coins === saved.coins,
      'read back level ' + s.level + ' and ' + s.coins + ' coins, not level ' + saved.level +
      ' and ' + saved.coins);
    await d.until(page, 'the cards', (t) => t.takesTaps, 30);
    await page.screenshot({ path: path.join(o.shots, 'phone-reloaded.png') });
    noProblems(problems);
  });
  await check('with the network cut a reload still plays', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
      { timeout: 20000 });
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await startMatch(page, 'girl');
    await moves(page, 2, 60);
    await page.screenshot({ path: path.join(o.shots, 'phone-offline.png') });
    noProblems(problems);
  });
  await context.close();
}

async function turn(o, browser) {
  const server = await d.serve(o.page);
  const context = await d.phone(browser, 390, 844);
  const page = await context.newPage();
  const problems = [];
  d.watch(page, problems);
  await check('a match started upright goes on when the phone turns', async () => {
    await page.goto(server.url);
    await startMatch(page, 'girl');
    await moves(page, 2, 60);
    await page.setViewportSize({ width: 844, height: 390 });
    await canvasFills(page, 844, 390);
    await moves(page, 3, 60);
    await page.screenshot({ path: path.join(o.shots, 'turned-mid-match.png') });
    noProblems(problems);
  });
  await check('a hidden page draws nothing and stores the saves; shown, it plays on', async () => {
    await moves(page, 1, 30);  // the computer's turn follows, which moves things
    const stored = await page.evaluate(() => {
      window.storesSeen = 0;
      Module.onSavesStored = () => window.storesSeen++;
      return storesSeen;
    });
    await setHidden(page, true);
    const hidden = (await d.state(page)).frames;
    await page.waitForTimeout(1500);
    const later = await d.state(page);
    expect(later.frames === hidden, (later.frames - hidden) + ' frames were drawn while hidden');
    await page.waitForFunction((n) => window.storesSeen > n, stored, { timeout: 10000 });
    await setHidden(page, false);
    await d.until(page, 'frames again', (t) => t.frames > hidden, 10);
    await moves(page, 1, 60);
    noProblems(problems);
  });
  await check('a save removed while a copy is written is gone from the store after it', async () => {
    const left = await page.evaluate(async () => {
      const file = '/saves/removed-mid-copy';
      FS.writeFile(file, 'stale');
      Module.flushSaves();
      const settled = () => new Promise((done) => {
        const look = () => (Module.savesPending() ? setTimeout(look, 20) : done());
        look();
      });
      await settled();
      // This copy lists the file now and reads it only once the store has opened.
      Module.flushSaves();
      await Promise.resolve();
      FS.unlink(file);
      Module.flushSaves();
      await settled();
      return new Promise((done, fail) => {
        const open = indexedDB.open('/saves');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const read = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
          read.onsuccess = () => done(read.result !== undefined);
          read.onerror = () => fail(read.error);
        };
      });
    });
    expect(!left, 'the removed file is still in the store');
    noProblems(problems);
  });
  await context.close();

  const wide = await d.phone(browser, 844, 390);
  const side = await wide.newPage();
  d.watch(side, problems);
  await check('a page opened on its side lays out and plays', async () => {
    await side.goto(server.url);
    await canvasFills(side, 844, 390);
    await d.until(side, 'the cards at rest', (t) => t.takesTaps && t.resting, 60);
    await side.screenshot({ path: path.join(o.shots, 'landscape-cards.png') });
    await startMatch(side, 'boy');
    await moves(side, 3, 60);
    await side.screenshot({ path: path.join(o.shots, 'landscape-mid-match.png') });
    noProblems(problems);
  });
  await wide.close();
  await server.stop();
}

// The page speaks the browser's language: its own, else its language's, else English.
async function language(o, browser) {
  const server = await d.serve(o.page);
  try {
    for (const [locale, spoken] of [['de-DE', 'de'], ['pt-BR', 'pt-BR'], ['pt-PT', 'pt-BR'],
      ['fr-CA', 'fr'], ['ja-JP', 'en']]) {
      await check('a browser in ' + locale + ' is spoken to in ' + spoken, async () => {
        const context = await d.phone(browser, 390, 844, locale);
        const page = await context.newPage();
        const problems = [];
        d.watch(page, problems);
        await page.goto(server.url);
        const shown = await d.until(page, 'the cards', (t) => t.takesTaps, 60);
        expect(shown.language === spoken, 'the page speaks ' + shown.language);
        noProblems(problems);
        await context.close();
      });
    }
  } finally {
    await server.stop();
  }
}

async function main() {
  const o = options();
  fs.mkdirSync(o.shots, { recursive: true });
  const browser = await d.launch(o.modules);
  const figures = {};
  try {
    if (o.scenario === 'phone') await phone(o, browser, figures);
    else if (o.scenario === 'turn') await turn(o, browser);
    else if (o.scenario === 'language') await language(o, browser);
    else throw new Error('no scenario ' + o.scenario);
  } finally {
    await browser.close();
  }
  if (Object.keys(figures).length) {
    const text = JSON.stringify(figures, (k, v) => (typeof v === 'number' ? Math.round(v * 10) / 10 : v));
    console.log('figures ' + text);
    fs.writeFileSync(path.join(o.shots, o.scenario + '-figures.json'), text + '\n');
  }
  console.log(results.passed + ' passed, ' + results.failed + ' failed');
  process.exitCode = results.failed === 0 && results.passed > 0 ? 0 : 1;
}

main().catch((e) => {
  console.log('not ok - the run: ' + (e && e.stack ? e.stack : e));
  console.log(results.passed + ' passed, ' + (results.failed + 1) + ' failed');
  process.exitCode = 1;
});
