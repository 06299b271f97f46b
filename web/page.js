// The page around the show: downloads the show and its data, starts the show once
// the browser lets it play sound, drives it from the animation frames and shows every
// failure as a message on the page. The show itself (show_web.js, show_web.wasm) is
// the same C++ program as on the desktop; this page is its display, speakers and
// keyboard.
//
// Address parameters: nosound (no Web Audio at all), start=ORDER:ROW and end=ORDER:ROW
// (a stretch of the show, as on the command line), hold (draw the frame a recording
// from start draws first, and keep it), capture (keep every played sample, for
// tests). window.show holds the state and the measurements the browser test reads.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const terminal = $('terminal');
  const picture = $('picture');
  const state = (window.show = {
    state: 'loading', // loading, ready, playing, held, ended, failed
    error: null,
    frames: 0,
    turns: 0, // animation frames the page was given, drawn or not
    work: [], // milliseconds of show_frame per drawn frame
    stamps: [], // animation frame times of drawn frames
    clock: 0, // the music clock of the last drawn frame, in seconds
    positions: [], // [order, row, clock, frame, turns] each time the music position changes
    captured: null, // a promise of the played samples (with ?capture)
  });

  let module = null;
  let keyDown = false;
  let lastLine = '';

  // ---- messages -------------------------------------------------------------------

  function print(text) {
    // The runtime's own note after exit() is not the show's to print.
    if (text.startsWith('program exited (with status')) return;
    text = lastRewrite(text);
    terminal.textContent += text + '\n';
    terminal.scrollTop = terminal.scrollHeight;
    if (text.trim()) lastLine = text.trim();
  }

  // A line the show rewrote in place (a progress line, carriage return after carriage
  // return) arrives whole once it ends: only its last state is worth a line here.
  function lastRewrite(text) {
    return text.slice(text.lastIndexOf('\r') + 1);
  }

  function fail(text) {
    state.state = 'failed';
    state.error = text;
    $('stage').hidden = true;
    $('front').hidden = false;
    $('start').hidden = true;
    $('again').hidden = true;
    const message = $('message');
    message.textContent = text;
    message.hidden = false;
    if (audio.node) audio.node.port.postMessage({ type: 'stop' });
  }

  function failedCall(error) {
    if (error && error.name === 'ExitStatus') {
      fail(`The show stopped (exit status ${error.status}): ${lastLine || 'no message'}.`);
    } else {
      fail(`The show failed: ${error && error.message ? error.message : error}`);
    }
  }

  function unsupported() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return 'This browser cannot run WebAssembly, which the show is made of. Please open the page in a current browser.';
    }
    if (!params.has('nosound') && typeof AudioWorkletNode !== 'function') {
      const why = window.isSecureContext ? '' : ' (browsers offer it only to pages from https or localhost)';
      return `This browser has no AudioWorklet, which plays the music${why}. Add ?nosound to the address to watch without sound.`;
    }
    return null;
  }

  // ---- downloads ------------------------------------------------------------------

  async function download(name, what) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      throw new Error(`Could not download ${name} (${what}): ${error.message}.`);
    }
    if (!response.ok) {
      throw new Error(`Could not download ${name} (${what}): the server answered ${response.status} ${response.statusText}.`);
    }
    try {
      return await readCounting(response, name);
    } catch (error) {
      throw new Error(`Could not download ${name} (${what}): ${error.message}.`);
    }
  }

  // ---- download progress ----------------------------------------------------------

  // Bytes come as the file's own bytes, whatever encoding carried them; files.json (a
  // few bytes, written with the site) gives each file's size.
  const progress = { received: new Map(), sizes: null, shown: 0 };
  const PROGRESS_EVERY_MS = 100;

  async function readCounting(response, name) {
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      counted(name, bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      counted(name, length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    showProgress(true);
    return bytes;
  }

  function counted(name, bytes) {
    progress.received.set(name, bytes);
    showProgress(false);
  }

  async function fetchSizes() {
    try {
      const response = await fetch('files.json');
      if (response.ok) progress.sizes = await response.json();
    } catch {
      // Without the sizes the page counts the bytes only.
    }
    showProgress(true);
  }

  const COUNTED_FILES = ['show_web.wasm', 'data.json', 'data.bin'];

  function showProgress(now) {
    const time = performance.now();
    if (!now && time - progress.shown < PROGRESS_EVERY_MS) return;
    progress.shown = time;
    let received = 0;
    for (const bytes of progress.received.values()) received += bytes;
    const sizes = progress.sizes || {};
    const total = COUNTED_FILES.every((name) => Number.isInteger(sizes[name]))
      ? COUNTED_FILES.reduce((sum, name) => sum + sizes[name], 0) : null;
    const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
    const line = $('download');
    line.hidden = false;
    line.textContent = total
      ? `downloaded ${megabytes(received)} of ${megabytes(total)} MB (${Math.min(100, Math.floor(100 * received / total))}%)`
      : `downloaded ${megabytes(received)} MB`;
    state.downloaded = { received, total };
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`Could not download ${name} (the show's script).`));
      document.head.appendChild(script);
    });
  }

  // data.json lists the files packed one after another into data.bin.
  function unpackData(index, bytes) {
    let files;
    try {
      files = JSON.parse(new TextDecoder().decode(index));
    } catch (error) {
      throw new Error('The data index data.json is not valid JSON.');
    }
    let offset = 0;
    for (const file of files) {
      if (typeof file.name !== 'string' || !Number.isInteger(file.size) || file.size < 0 || offset + file.size > bytes.length) {
        throw new Error('data.bin does not match its index data.json: the data on the server is damaged.');
      }
      const folder = file.name.slice(0, file.name.lastIndexOf('/'));
      if (folder) module.FS.mkdirTree(folder);
      module.FS.writeFile(file.name, bytes.subarray(offset, offset + file.size));
      offset += file.size;
    }
  }

  // ---- sound ----------------------------------------------------------------------

  // muted: the browser never started the sound, and the page plays on without it, the
  // music's samples dropped and its clock kept by the page (quiet).
  const audio = { context: null, node: null, report: null, heard: 0, generation: 0, muted: false, quiet: null };
  const REPORT_FRAMES = 512; // the worklet reports every 4 render quanta
  // A browser without a working sound output may never start the context (Firefox with
  // no sound device leaves resume() unsettled); this long after the start the page
  // stops waiting for it. Headless Chromium's output takes about two seconds to start.
  const SOUND_WAIT_MS = 5000;

  async function prepareAudio() {
    if (params.has('nosound')) return;
    const context = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
    await context.audioWorklet.addModule('music_worklet.js');
    const node = new AudioWorkletNode(context, 'show-music', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
    });
    node.connect(context.destination);
    let whenCaptured = null;
    node.port.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'played' && message.generation === audio.generation) audio.report = message;
      if (message.type === 'captured' && whenCaptured) whenCaptured(message.samples);
    };
    if (params.has('capture')) {
      node.port.postMessage({ type: 'capture' });
      state.captured = () => new Promise((resolve) => {
        whenCaptured = resolve;
        node.port.postMessage({ type: 'captured' });
      });
    }
    audio.context = context;
    audio.node = node;
  }

  // What the show's player asks of the page (platform/web).
  const host = {
    openCanvas() {
      return true;
    },
    showFrame(rgba, width, height) {
      if (!host.image) {
        host.image = new ImageData(width, height);
        // Every pixel is opaque: the browser need not blend the canvas with the page.
        host.context = picture.getContext('2d', { alpha: false });
      }
      host.image.data.set(rgba);
      host.context.putImageData(host.image, 0, 0);
    },
    keyWaiting() {
      return keyDown;
    },
    openAudio(rate) {
      if (!audio.node || audio.context.sampleRate !== rate) return false;
      audio.generation += 1;
      audio.node.port.postMessage({ type: 'reset', generation: audio.generation });
      audio.report = null;
      audio.heard = 0;
      if (audio.muted) audio.quiet = { frames: 0, at: quietNow() };
      return true;
    },
    queueAudio(samples, frames, channels) {
      if (audio.muted) return;
      const left = new Float32Array(frames);
      const right = new Float32Array(frames);
      for (let i = 0, at = 0; i < frames; ++i, at += channels) {
        left[i] = samples[at] / 32768;
        right[i] = samples[at + channels - 1] / 32768;
      }
      audio.node.port.postMessage({ type: 'samples', channels: [left, right] }, [left.buffer, right.buffer]);
    },
    // Frames played by the worklet at its last report, advanced by the context's clock
    // since then (at most one report's worth), less the output's latency; never less
    // than before.
    heardFrames() {
      if (audio.muted) return quietFrames();
      const report = audio.report;
      if (!report) return 0;
      const rate = audio.context.sampleRate;
      const since = Math.min(Math.max(0, audio.context.currentTime - report.time) * rate, REPORT_FRAMES);
      const latency = (audio.context.outputLatency || 0) * rate;
      audio.heard = Math.max(audio.heard, report.played + since - latency);
      return audio.heard;
    },
    quietMilliseconds() {
      return quietNow();
    },
    stopAudio() {
      if (audio.node) audio.node.port.postMessage({ type: 'stop' });
    },
  };

  // Starts the context where it waits for a gesture (resume() may never settle), and
  // plays on without sound when no sample has been played a while after the start.
  function startSound() {
    if (!audio.context) return;
    if (audio.context.state !== 'running') audio.context.resume().catch(() => {});
    const generation = audio.generation;
    const check = () => {
      if (generation !== audio.generation || audio.muted || audio.report || state.state !== 'playing') return;
      // A hidden page holds its sound back: wait on until it is seen again.
      if (state.paused) setTimeout(check, SOUND_WAIT_MS);
      else playWithoutSound();
    };
    setTimeout(check, SOUND_WAIT_MS);
  }

  function playWithoutSound() {
    audio.muted = true;
    audio.quiet = { frames: audio.heard, at: quietNow() };
    audio.node.port.postMessage({ type: 'stop' });
    state.soundless = true;
    const text = `The browser has not started its sound ${SOUND_WAIT_MS / 1000} seconds after the start: ` +
      'the show plays on without sound.';
    print(' ' + text);
    showNotice(text);
  }

  // The music clock of a show without sound: the page's clock, stopped while the page
  // is hidden.
  const quietClock = { pausedFor: 0, pausedAt: null };

  function quietNow() {
    return (quietClock.pausedAt === null ? performance.now() : quietClock.pausedAt) - quietClock.pausedFor;
  }

  function quietFrames() {
    return audio.quiet.frames + (quietNow() - audio.quiet.at) / 1000 * audio.context.sampleRate;
  }

  const NOTICE_MS = 8000;
  let noticeTimer = 0;

  // A line over the picture for a few seconds.
  function showNotice(text) {
    const notice = $('notice');
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, NOTICE_MS);
  }

  // ---- the show -------------------------------------------------------------------

  function showArguments() {
    const words = [];
    if (params.has('nosound')) words.push('nosound');
    for (const name of ['start', 'end']) {
      const value = params.get(name);
      if (value !== null) {
        if (!/^\d{1,3}:\d{1,3}$/.test(value)) throw new Error(`The address parameter ${name}=${value} is not ORDER:ROW.`);
        words.push(`--${name}`, value);
      }
    }
    return words.join(' ');
  }

  function begin() {
    keyDown = false;
    state.frames = 0;
    state.turns = 0;
    state.work = [];
    state.stamps = [];
    state.positions = [];
    try {
      module.ccall('show_begin', 'number', ['string'], [showArguments()]);
    } catch (error) {
      failedCall(error);
      return false;
    }
    return true;
  }

  // Whether an animation frame is asked for: one loop at a time, however often the
  // page is told to play.
  let looping = false;

  function frame(now) {
    looping = false;
    if (state.state !== 'playing') return;
    state.turns += 1;
    const started = performance.now();
    let more;
    try {
      more = module._show_frame();
    } catch (error) {
      failedCall(error);
      return;
    }
    // A display faster than 60 Hz gets turns with no show frame due: nothing drawn.
    const drew = module._show_drew();
    if (drew) {
      state.work.push(performance.now() - started);
      state.stamps.push(now);
      state.frames += 1;
      state.clock = module._show_clock();
      const position = module._show_position();
      const last = state.positions[state.positions.length - 1];
      const order = position >> 16 & 0xff;
      const row = position >> 8 & 0xff;
      if (!last || last[0] !== order || last[1] !== row) {
        state.positions.push([order, row, state.clock, state.frames - 1, state.turns]);
      }
    }
    if (more) {
      looping = true;
      requestAnimationFrame(frame);
    } else {
      finish('ended');
    }
  }

  function finish(how) {
    try {
      module._show_finish();
    } catch (error) {
      failedCall(error);
      return;
    }
    state.state = how;
    if (how === 'held') return;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    print('');
    print(' the show has ended.');
    $('stage').hidden = true;
    $('front').hidden = false;
    $('again').hidden = false;
    $('again').focus();
  }

  function play() {
    $('start').hidden = true;
    $('again').hidden = true;
    $('front').hidden = true;
    $('stage').hidden = false;
    $('fullscreen').hidden = false;
    keyDown = false;
    state.state = 'playing';
    pointerMoved();
    if (looping) return;
    looping = true;
    requestAnimationFrame(frame);
  }

  // ?hold: the first frame from ?start, drawn as a recording draws it, and kept.
  function still() {
    $('front').hidden = true;
    $('stage').hidden = false;
    $('fullscreen').hidden = true;
    try {
      module.ccall('show_still', 'number', ['string'], [showArguments()]);
    } catch (error) {
      failedCall(error);
      return;
    }
    state.state = 'held';
  }

  async function start() {
    if (params.has('hold')) {
      still();
      return;
    }
    try {
      await prepareAudio();
    } catch (error) {
      fail(`Web Audio could not start: ${error.message}. Add ?nosound to the address to watch without sound.`);
      return;
    }
    if (!begin()) return;
    state.state = 'ready';
    if (!audio.context || audio.context.state === 'running') {
      startSound();
      play();
      return;
    }
    // The browser wants a gesture before it plays sound.
    const button = $('start');
    button.hidden = false;
    button.focus();
    button.onclick = () => {
      button.onclick = null;
      button.hidden = true;
      startSound();
      play();
    };
  }

  async function load() {
    const problem = unsupported();
    if (problem) {
      fail(problem);
      return;
    }
    print(' downloading the show and its data ...');
    try {
      fetchSizes();
      const [binary, index, data] = await Promise.all([
        download('show_web.wasm', 'the show'),
        download('data.json', "the index of the show's data"),
        download('data.bin', "the show's data"),
        loadScript('show_web.js'),
      ]);
      module = await createShow({
        wasmBinary: binary,
        print,
        printErr: print,
        showHost: host,
        onAbort: (what) => fail(`The show failed: ${what}`),
      });
      unpackData(index, data);
    } catch (error) {
      fail(error.message);
      return;
    }
    await start();
  }

  // ---- keys, taps and the pointer ---------------------------------------------------

  // Keys that are no choice of the viewer's to end the show: a modifier alone, or a key
  // with Alt, Ctrl or Meta (Alt+Tab and Ctrl+Tab look elsewhere), and Escape while it
  // takes the show out of fullscreen (the browser leaves fullscreen first, so the key
  // may arrive just after).
  const MODIFIER_KEYS = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock',
  ]);
  const ESCAPE_AFTER_FULLSCREEN_MS = 500;
  let fullscreenLeftAt = -Infinity;

  function endsTheShow(event) {
    if (MODIFIER_KEYS.has(event.key) || event.altKey || event.ctrlKey || event.metaKey) return false;
    if (event.key !== 'Escape') return true;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return false;
    }
    return performance.now() - fullscreenLeftAt > ESCAPE_AFTER_FULLSCREEN_MS;
  }

  window.addEventListener('keydown', (event) => {
    if (state.state !== 'playing' || !endsTheShow(event)) return;
    keyDown = true;
    event.preventDefault();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) fullscreenLeftAt = performance.now();
  });

  // A tap on the picture ends the show as a key does. The touch's own click is held
  // back, or it would land on the end screen's button that appears under the finger.
  const stage = $('stage');
  stage.addEventListener('touchstart', (event) => {
    if (event.target.closest('#fullscreen') && !stage.classList.contains('idle')) return;
    event.preventDefault();
    if (state.state === 'playing') keyDown = true;
  }, { passive: false });

  // The fullscreen button and the pointer go after a while without movement.
  const POINTER_IDLE_MS = 2000;
  let idleTimer = 0;

  function pointerMoved() {
    stage.classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => stage.classList.add('idle'), POINTER_IDLE_MS);
  }
  stage.addEventListener('pointermove', pointerMoved);
  stage.addEventListener('pointerdown', pointerMoved);

  // A hidden page stops the music and the picture together (the browser stops the
  // animation frames; the sound is suspended and the silent clock stopped with them),
  // and the show goes on from the same frame when the page is seen again.
  function visibilityChanged() {
    const hidden = document.visibilityState === 'hidden';
    if (hidden === Boolean(state.paused) || (hidden && state.state !== 'playing')) return;
    state.paused = hidden;
    if (hidden) {
      quietClock.pausedAt = performance.now();
      if (audio.context && !audio.muted) audio.context.suspend().catch(() => {});
    } else {
      quietClock.pausedFor += performance.now() - quietClock.pausedAt;
      quietClock.pausedAt = null;
      if (audio.context && !audio.muted) audio.context.resume().catch(() => {});
    }
  }
  document.addEventListener('visibilitychange', visibilityChanged);
  $('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  });
  $('again').addEventListener('click', () => {
    if (state.state !== 'ended') return;
    terminal.textContent = '';
    if (!begin()) return;
    startSound();
    play();
  });

  load();
})();
