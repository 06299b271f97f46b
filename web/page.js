// The page around the show: downloads the show and its data, starts the show once
// the browser lets it play sound, drives it from the animation frames and shows every
// failure as a message on the page. The show itself (show_web.js, show_web.wasm) is
// the same C++ program as on the desktop; this page is its display, speakers and
// keyboard.
//
// Address parameters: nosound (no Web Audio at all), start=ORDER:ROW and end=ORDER:ROW
// (a stretch of the show, as on the command line), hold (draw the frame a recording
// from start draws first, and keep it), capture (keep every played sample, for tests). window.show holds the state
// and the measurements the browser test reads.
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
    terminal.textContent += text + '\n';
    terminal.scrollTop = terminal.scrollHeight;
    if (text.trim()) lastLine = text.trim();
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
    return new Uint8Array(await response.arrayBuffer());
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

  const audio = { context: null, node: null, report: null, heard: 0, generation: 0 };
  const REPORT_FRAMES = 512; // the worklet reports every 4 render quanta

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
      return true;
    },
    queueAudio(samples, frames, channels) {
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
      const report = audio.report;
      if (!report) return 0;
      const rate = audio.context.sampleRate;
      const since = Math.min(Math.max(0, audio.context.currentTime - report.time) * rate, REPORT_FRAMES);
      const latency = (audio.context.outputLatency || 0) * rate;
      audio.heard = Math.max(audio.heard, report.played + since - latency);
      return audio.heard;
    },
    stopAudio() {
      if (audio.node) audio.node.port.postMessage({ type: 'stop' });
    },
  };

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

  function frame(now) {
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
      const position = module._show_position();
      const last = state.positions[state.positions.length - 1];
      const order = position >> 16 & 0xff;
      const row = position >> 8 & 0xff;
      if (!last || last[0] !== order || last[1] !== row) {
        state.positions.push([order, row, module._show_clock(), state.frames - 1, state.turns]);
      }
    }
    if (more) {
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
      play();
      return;
    }
    // The browser wants a gesture before it plays sound.
    const button = $('start');
    button.hidden = false;
    button.focus();
    button.onclick = async () => {
      button.hidden = true;
      await audio.context.resume();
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

  window.addEventListener('keydown', (event) => {
    if (state.state !== 'playing') return;
    keyDown = true;
    event.preventDefault();
  });
  $('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    const stage = $('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  });
  $('again').addEventListener('click', () => {
    terminal.textContent = '';
    if (begin()) play();
  });

  load();
})();
