// The page around the game: it fetches the game's files with a loading bar, starts the game on
// the canvas, lets sound start on the first tap and keeps the files for playing offline.
'use strict';

const sizes = @PAGE_FILE_SIZES@;
const bar = document.querySelector('#loading > div');
const message = document.getElementById('message');
const canvas = document.getElementById('canvas');

// The bytes of each file as they arrive, for the bar.
const received = {};
function showProgress() {
  const want = sizes['tiletable.wasm'] + sizes['tiletable.data'] + sizes['tiletable.js'];
  let got = 0;
  for (const name in received) got += received[name];
  bar.style.width = Math.min(100, (100 * got) / want) + '%';
}

async function fetchWithProgress(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const reader = response.body.getReader();
  const parts = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    length += value.length;
    received[name] = length;
    showProgress();
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes.buffer;
}

function fail(text) {
  message.textContent = text;
  console.error('tiletable: ' + text);
}

// Sound may start only after a tap: the first one lets the game's audio run.
function startSoundOnTap() {
  const start = () => {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (audio && audio.state === 'running') {
      for (const kind of ['pointerdown', 'touchend', 'keydown']) removeEventListener(kind, start, true);
    }
  };
  for (const kind of ['pointerdown', 'touchend', 'keydown']) addEventListener(kind, start, true);
}

async function start() {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tiletable: no offline copy: ' + e));
  }
  let wasm;
  let data;
  try {
    [wasm, data] = await Promise.all([fetchWithProgress('tiletable.wasm'), fetchWithProgress('tiletable.data')]);
  } catch (e) {
    fail('The game could not be loaded (' + e.message + ').');
    return;
  }
  window.Module = {
    canvas,
    wasmBinary: wasm,
    getPreloadedPackage: (name) => (name.endsWith('tiletable.data') ? data : null),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => {
      document.getElementById('loading').style.opacity = 0;
    },
    onAbort: (what) => fail('The game stopped (' + what + ').'),
  };
  startSoundOnTap();
  const script = document.createElement('script');
  script.src = 'tiletable.js';
  script.onerror = () => fail('The game could not be loaded (tiletable.js).');
  document.body.appendChild(script);
}

start();
