// The page around the game: it fetches the game's files with a loading bar, starts the game on
// the canvas, lets sound start on the first tap and keeps the files for playing offline.
'use strict';

const sizes = @PAGE_FILE_SIZES@;
const bar = document.querySelector('#loading > div');
const message = document.getElementById('message');
const canvas = document.getElementById('canvas');

// The bytes of each file as they arrive, for the bar, drawn at most once an animation frame.
const received = {};
let barAsked = false;
function showProgress() {
  if (barAsked) return;
  barAsked = true;
  requestAnimationFrame(() => {
    barAsked = false;
    const want = sizes['tiletable.wasm'] + sizes['tiletable.data'];
    let got = 0;
    for (const name in received) got += received[name];
    bar.style.width = Math.min(100, (100 * got) / want) + '%';
  });
}

// The response of `name`, its body counted for the bar as it is read.
async function fetchCounted(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(name + ': ' + response.status);
  let length = 0;
  const counted = response.body.pipeThrough(new TransformStream({
    transform(chunk, out) {
      length += chunk.length;
      received[name] = length;
      showProgress();
      out.enqueue(chunk);
    },
  }));
  return new Response(counted, { headers: response.headers });
}

// The game's code, compiled while it arrives where the browser can.
async function compileGame() {
  const response = await fetchCounted('tiletable.wasm');
  // Streaming takes only a response served as wasm; a server that says otherwise still works.
  const typed = (response.headers.get('Content-Type') || '').startsWith('application/wasm');
  if (WebAssembly.compileStreaming && typed) return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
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
  let code;
  let data;
  try {
    [code, data] = await Promise.all([compileGame(),
      fetchCounted('tiletable.data').then((response) => response.arrayBuffer())]);
  } catch (e) {
    fail('The game could not be loaded (' + e.message + ').');
    return;
  }
  window.Module = {
    canvas,
    // The code compiled above, given the runtime's imports.
    instantiateWasm: (imports, done) => {
      WebAssembly.instantiate(code, imports).then((instance) => done(instance, code),
        (e) => fail('The game could not be started (' + e.message + ').'));
      return {};
    },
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
