// The web page in headless Chromium (Debian's, driven by puppeteer-core), served from
// localhost: the show draws on nearly every animation frame the browser gives while
// the music plays (the work per frame reported, also with the processor slowed 4x),
// plays exactly the desktop build's sound and enters the music rows in order; the keys
// that end it and those that do not; a phone's touch and layout; one frame loop
// however often play is clicked; the pointer and the fullscreen button hiding; a
// hidden page pausing music and picture together; the download's progress and its
// compressed copies; and a message on the page when the data is missing or broken.
// The other engines are in engines.test.js.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { test, before, after } = require('node:test');
const { desktopShow, desktopSound, sameSound } = require('./desktop.js');
const { launchEngine, puppeteer } = require('./engines.js');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = path.join(root, 'build-web/site');

const kPlaySeconds = 20;
const kThrottledSeconds = 5;
const kThrottleRate = 4;
// The share of the browser's animation frames the show draws on while the music plays;
// one a second may find no new frame due as the music's clock and the display's drift.
const kLeastDrawnShare = 0.97;
// A stretch with a keyframed scene, the sprite lattice and the zoom echoes.
const kPlayFrom = '11:0';
const kPlayTo = '16:0';
const kPointerIdleMs = 2000;

let engine;
let server;
let address;
let scratch;

async function openPage(query, site_ = address) {
  return engine.open(site_ + query);
}

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'show-web-browser-'));
  await new Promise((resolve) => {
    server = serve(site, 0, (_, url) => {
      address = url;
      resolve();
    });
  });
  engine = await launchEngine('chromium');
});

after(async () => {
  if (engine) await engine.close();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function sorted(values) {
  return values.slice().sort((a, b) => a - b);
}

// Drawn share, frame rate and work per frame from show frame `fromFrame` (animation
// frame `fromTurn`) on.
function figures(run, fromFrame, fromTurn) {
  const seconds = (run.stamps[run.stamps.length - 1] - run.stamps[fromFrame]) / 1000;
  const work = sorted(run.work.slice(fromFrame));
  return {
    drawn: (run.frames - fromFrame) / (run.turns - fromTurn + 1),
    fps: (run.frames - 1 - fromFrame) / seconds,
    median: work[Math.floor(work.length / 2)],
    p99: work[Math.min(work.length - 1, Math.floor(work.length * 0.99))],
    seconds,
  };
}

function describe(f) {
  return `${f.fps.toFixed(1)} fps over ${f.seconds.toFixed(1)} s, drawn on ${(100 * f.drawn).toFixed(1)}% of the ` +
    `animation frames, show_frame median ${f.median.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms`;
}

const readRun = () => ({
  state: window.show.state, error: window.show.error, frames: window.show.frames, turns: window.show.turns,
  stamps: window.show.stamps, work: window.show.work, positions: window.show.positions,
});

test('the page draws on the animation frames while the music plays, with the desktop sound, and a key ends it', async () => {
  const page = await openPage(`?capture&start=${kPlayFrom}`);
  await page.waitFor(() => window.show.state === 'playing' || window.show.state === 'failed', 60);
  assert.strictEqual(await page.evaluate(() => window.show.error), null);
  await page.waitFor((seconds) => {
    const p = window.show.positions;
    return window.show.state !== 'playing' || (p.length > 1 && p[p.length - 1][2] - p[0][2] >= seconds);
  }, kPlaySeconds + 30, kPlaySeconds);
  const run = await page.evaluate(readRun);
  assert.strictEqual(run.state, 'playing');

  // A frame is due only as the music is heard, and the page's sound output takes a
  // moment to start (the first frame held meanwhile): the figures are taken from the
  // first frame of the second music row on.
  assert.ok(run.positions.length > 1, 'the music never left its first row');
  const [, , , fromFrame, fromTurn] = run.positions[1];
  const normal = figures(run, fromFrame, fromTurn);
  console.log(`chromium: sound heard ${((run.stamps[fromFrame] - run.stamps[0]) / 1000).toFixed(2)} s after the first frame; ` +
    `then ${describe(normal)}`);
  const timedemo = spawnSync(desktopShow, ['--timedemo', '--start', kPlayFrom, '--end', kPlayTo], { encoding: 'utf8' });
  console.log(`desktop --timedemo over the same stretch:\n${timedemo.stdout.trim()}`);
  assert.ok(normal.drawn >= kLeastDrawnShare, `drawn on only ${(100 * normal.drawn).toFixed(1)}% of the animation frames`);

  // The same figures with the processor slowed, reported only.
  const session = await page.raw.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: kThrottleRate });
  const slowFrom = await page.evaluate(() => [window.show.frames, window.show.turns]);
  await new Promise((resolve) => setTimeout(resolve, kThrottledSeconds * 1000));
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const slow = await page.evaluate(readRun);
  console.log(`chromium with the processor slowed ${kThrottleRate}x: ${describe(figures(slow, slowFrom[0], slowFrom[1]))}`);

  // The music rows in order, and the blob scene entered at its first position, as the
  // desktop enters it.
  const rows = slow.positions.map(([order, row]) => [order, row]);
  assert.deepStrictEqual(rows[0], kPlayFrom.split(':').map(Number));
  for (let i = 1; i < rows.length; ++i) {
    const [order, row] = rows[i];
    const [lastOrder, lastRow] = rows[i - 1];
    assert.ok(order > lastOrder || (order === lastOrder && row > lastRow), `music went from ${lastOrder}:${lastRow} to ${order}:${row}`);
  }
  assert.ok(rows.some(([order, row]) => order === 12 && row === 0), 'the blob scene began elsewhere than 12:0');

  await page.key('x');
  await page.waitFor(() => window.show.state === 'ended', 5);
  assert.ok(await page.evaluate(() => !document.getElementById('again').hidden));

  const captured = Buffer.from(await page.evaluate(async () => {
    const bytes = new Uint8Array((await window.show.captured()).buffer);
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }), 'base64');
  assert.ok(sameSound(captured, desktopSound(scratch, kPlayFrom, kPlayTo), kPlaySeconds),
    'the played sound differs from the desktop build');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

const playing = () => window.show.state === 'playing' && window.show.frames > 0;
const state = () => window.show.state;

// The run-up to a later start goes in slices over the animation frames, the progress
// bar on the canvas, and a key ends it before any show frame.
test('the run-up to ?start=43:0 keeps the page alive, and a key ends it', async () => {
  const watchTasks = () => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  };
  const whole = await engine.browser.newPage();
  await whole.evaluateOnNewDocument(watchTasks);
  await whole.goto(`${address}?nosound&start=43:0`);
  const started = () => window.show.state === 'playing' || window.show.state === 'failed';
  await whole.waitForFunction(started, { timeout: 60000, polling: 100 });
  const began = await whole.evaluate(() => performance.now());
  await whole.waitForFunction(() => window.show.frames > 0 || window.show.state !== 'playing', { timeout: 120000, polling: 100 });
  const { state: ended, ranUp, longest } = await whole.evaluate((t) => ({
    state: window.show.state, ranUp: performance.now() - t, longest: window.longestTask,
  }), began);
  assert.strictEqual(ended, 'playing');
  // Long tasks are those over 50 ms; 0 means there was none.
  console.log(`chromium: run-up to 43:0 took ${(ranUp / 1000).toFixed(2)} s; longest task ${longest.toFixed(0)} ms`);
  // The run-up, the music's skip included, goes a few milliseconds per animation
  // frame: a task of this length is one part of it done in one go, however busy the
  // machine.
  const kLongestTaskBound = 400;
  assert.ok(longest < kLongestTaskBound, `a task of ${longest.toFixed(0)} ms during the run-up`);
  await whole.close();

  const page = await openPage('?nosound&start=43:0');
  await page.waitFor(started, 60);
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.strictEqual(await page.evaluate(() => window.show.frames), 0, 'the run-up was over before the key');
  await page.key('x');
  await page.waitFor(() => window.show.state === 'ended', 5);
  assert.strictEqual(await page.evaluate(() => window.show.frames), 0);
  // The progress line stands on a line of its own, without the states it went through.
  const text = await page.evaluate(() => document.getElementById('terminal').textContent);
  assert.ok(!text.includes('\r'), text);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('modifier keys, keys with Alt, Ctrl or Meta, and Escape in fullscreen leave the show playing; another key ends it', async () => {
  const page = await openPage('?nosound');
  await page.waitFor(playing, 60);
  const keyboard = page.raw.keyboard;
  for (const key of ['Shift', 'Control', 'Alt', 'Meta', 'CapsLock']) await keyboard.press(key);
  for (const modifier of ['Control', 'Alt', 'Meta']) {
    await keyboard.down(modifier);
    await keyboard.press('Tab');
    await keyboard.press('x');
    await keyboard.up(modifier);
  }
  await page.raw.mouse.move(100, 100);
  await page.click('#fullscreen');
  await page.waitFor(() => document.fullscreenElement !== null, 5);
  await keyboard.press('Escape');
  await page.waitFor(() => document.fullscreenElement === null, 5);
  // Escape just after leaving fullscreen may be the same key still on its way.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.strictEqual(await page.evaluate(state), 'playing');

  // Out of fullscreen, Escape ends the show as any other key does.
  await keyboard.press('Escape');
  await page.waitFor(() => window.show.state === 'ended', 5);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// Counts the page's frame loop turns against the browser's animation frames for a second.
function turnsPerAnimationFrame() {
  return new Promise((resolve) => {
    const from = window.show.turns;
    let frames = 0;
    const count = () => {
      frames += 1;
      if (frames < 60) requestAnimationFrame(count);
      else resolve((window.show.turns - from) / frames);
    };
    requestAnimationFrame(count);
  });
}

test('one frame loop however quickly play is clicked; the pointer and the fullscreen button go when the pointer rests', async () => {
  const page = await openPage('?nosound');
  await page.waitFor(playing, 60);
  await page.key('x');
  await page.waitFor(() => window.show.state === 'ended', 5);
  await page.evaluate(() => {
    const again = document.getElementById('again');
    again.click();
    again.click();
  });
  await page.waitFor(playing, 30);
  const ratio = await page.evaluate(turnsPerAnimationFrame);
  assert.ok(ratio <= 1.1, `${ratio.toFixed(2)} loop turns per animation frame`);

  const looks = () => ({
    idle: document.getElementById('stage').classList.contains('idle'),
    cursor: getComputedStyle(document.getElementById('stage')).cursor,
    button: getComputedStyle(document.getElementById('fullscreen')).pointerEvents,
  });
  await page.raw.mouse.move(50, 60);
  assert.deepStrictEqual(await page.evaluate(looks), { idle: false, cursor: 'auto', button: 'auto' });
  await new Promise((resolve) => setTimeout(resolve, kPointerIdleMs + 500));
  assert.deepStrictEqual(await page.evaluate(looks), { idle: true, cursor: 'none', button: 'none' });
  await page.raw.mouse.move(80, 90);
  assert.strictEqual((await page.evaluate(looks)).idle, false);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('on a phone the picture and the screens fit either way round, and a tap ends the show', async () => {
  const page = await openPage('?nosound');
  const fits = () => {
    const inside = (element) => {
      const box = element.getBoundingClientRect();
      return box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5;
    };
    const shown = [...document.querySelectorAll('#picture, #terminal, #again, #download')].filter(
      (element) => element.offsetParent !== null || element.id === 'picture' && !document.getElementById('stage').hidden);
    return {
      outside: shown.filter((element) => !inside(element)).map((element) => element.id),
      scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
      picture: document.getElementById('picture').getBoundingClientRect().toJSON(),
    };
  };
  const phone = puppeteer.KnownDevices['Pixel 5'];
  const portrait = phone.viewport;
  const landscape = { ...portrait, width: portrait.height, height: portrait.width, isLandscape: true };
  await page.raw.emulate(phone);
  await page.raw.reload();
  await page.waitFor(playing, 60);
  for (const viewport of [portrait, landscape]) {
    await page.raw.setViewport(viewport);
    const look = await page.evaluate(fits);
    assert.deepStrictEqual(look.outside, [], `${viewport.width}x${viewport.height}`);
    assert.ok(!look.scrolls, `${viewport.width}x${viewport.height} scrolls`);
    // The picture fills the narrower side.
    const filled = Math.max(look.picture.width / viewport.width, look.picture.height / viewport.height);
    assert.ok(filled > 0.99, `the picture fills ${(100 * filled).toFixed(0)}% of ${viewport.width}x${viewport.height}`);
  }

  await page.raw.touchscreen.tap(200, 150);
  await page.waitFor(() => window.show.state === 'ended', 5);
  // The tap's own click does not reach the end screen's button under it.
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.strictEqual(await page.evaluate(state), 'ended');
  for (const viewport of [landscape, portrait]) {
    await page.raw.setViewport(viewport);
    const look = await page.evaluate(fits);
    assert.deepStrictEqual(look.outside, [], `end screen at ${viewport.width}x${viewport.height}`);
    assert.ok(!look.scrolls, `end screen at ${viewport.width}x${viewport.height} scrolls`);
  }
  const again = await page.evaluate(() => {
    const box = document.getElementById('again').getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  await page.raw.touchscreen.tap(again.x, again.y);
  await page.waitFor(playing, 30);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a hidden page holds music and picture, and goes on from the same frame when seen again', async () => {
  // With sound (the context suspended) and without (the page's silent clock stopped).
  for (const query of [`?start=${kPlayFrom}`, `?nosound&start=${kPlayFrom}`]) {
    const page = await openPage(query);
    // Playing with the music's clock moving.
    await page.waitFor(() => window.show.positions.length > 1, 60);
    const hidden = await page.raw.browser().newPage();
    await hidden.bringToFront();
    await page.waitFor(() => document.visibilityState === 'hidden', 5);
    const left = await page.evaluate(() => window.show.clock);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const meanwhile = await page.evaluate(() => window.show.clock);
    await page.raw.bringToFront();
    await hidden.close();
    await page.waitFor(() => document.visibilityState === 'visible', 5);
    const back = performance.now();
    await page.waitFor((from) => window.show.clock > from + 0.5, 10, left);
    const moved = await page.evaluate(() => window.show.clock);
    const seconds = (performance.now() - back) / 1000;
    console.log(`${query} hidden 3 s: music clock ${left.toFixed(3)} s on leaving, ${meanwhile.toFixed(3)} s after, ` +
      `${moved.toFixed(3)} s ${seconds.toFixed(2)} s after coming back`);
    // The clock stood still while hidden, beyond the output's own delay, and went on from there.
    assert.ok(meanwhile - left < 0.3, `${query}: the music went on ${(meanwhile - left).toFixed(2)} s while hidden`);
    assert.ok(moved - left < seconds + 0.5, `${query}: the show jumped ${(moved - left).toFixed(2)} s in ${seconds.toFixed(2)} s`);
    assert.strictEqual(await page.evaluate(state), 'playing');
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
});

// A GET of `name` from the site with the given Accept-Encoding.
async function get(name, acceptEncoding) {
  const http = require('http');
  return new Promise((resolve, reject) => {
    http.get(address + name, { headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the site holds compressed copies, served by encoding, and the page counts the download', async () => {
  const sizes = JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8'));
  const lines = [];
  for (const name of ['index.html', 'page.js', 'music_worklet.js', 'show_web.js', 'show_web.wasm', 'data.json', 'data.bin']) {
    const file = fs.readFileSync(path.join(site, name));
    assert.strictEqual(sizes[name], file.length, name);
    const gz = await get(name, 'gzip, deflate');
    const br = await get(name, 'gzip, deflate, br');
    const plain = await get(name, 'identity');
    assert.strictEqual(gz.headers['content-encoding'], 'gzip');
    assert.strictEqual(br.headers['content-encoding'], 'br');
    assert.strictEqual(plain.headers['content-encoding'], undefined);
    assert.ok(zlib.gunzipSync(gz.body).equals(file) && zlib.brotliDecompressSync(br.body).equals(file) && plain.body.equals(file), name);
    assert.strictEqual(br.headers['content-type'], plain.headers['content-type']);
    assert.strictEqual(br.headers.vary, 'Accept-Encoding');
    lines.push(`${name} ${file.length} gzip ${gz.body.length} brotli ${br.body.length}`);
  }
  const total = (key) => lines.reduce((sum, line) => sum + Number(line.split(' ')[key]), 0);
  console.log(`download sizes (bytes): ${lines.join('; ')}; in all ${total(1)}, gzip ${total(3)}, brotli ${total(5)}`);

  // Time to the first frame over slow lines, the progress counted on the way.
  for (const megabits of [5, 20]) {
    const page = await engine.open('about:blank');
    await page.raw.emulateNetworkConditions({ download: megabits * 1e6 / 8, upload: megabits * 1e6 / 8, latency: 20 });
    const started = Date.now();
    await page.raw.goto(`${address}?nosound`);
    const seen = new Set();
    while (!(await page.evaluate(() => window.show && window.show.frames > 0))) {
      const shown = await page.evaluate(() => (document.getElementById('download') || {}).textContent || '');
      if (shown) seen.add(shown);
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.ok(Date.now() - started < 120000, 'no first frame in two minutes');
    }
    const encoding = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('data.bin')).map((entry) => `${entry.encodedBodySize} of ${entry.decodedBodySize}`)[0]);
    console.log(`${megabits} Mbit/s: first frame ${((Date.now() - started) / 1000).toFixed(1)} s after the address was opened ` +
      `(data.bin came as ${encoding} bytes); progress seen: ${[...seen].slice(0, 3).join(' | ')} ...`);
    const counts = [...seen].map((line) => line.match(/downloaded ([\d.]+) of ([\d.]+) MB/)).filter(Boolean);
    assert.ok(counts.some(([, got, all]) => Number(got) > 0 && Number(got) < Number(all)), 'no progress between nothing and all');
    assert.strictEqual(await page.evaluate(() => window.show.downloaded.received === window.show.downloaded.total), true);
    await page.close();
  }
});

test('missing or broken data gives a message on the page', async () => {
  const cases = [
    { name: 'no data.bin on the server', message: /Could not download data\.bin .*404/,
      change: (folder) => fs.readdirSync(folder).filter((file) => file.startsWith('data.bin'))
        .forEach((file) => fs.rmSync(path.join(folder, file))) },
    { name: 'a module that is not one', message: /exit status 255.*could not load data\\module\.xm/,
      change: (folder) => {
        const index = JSON.parse(fs.readFileSync(path.join(folder, 'data.json'), 'utf8'));
        const bytes = fs.readFileSync(path.join(folder, 'data.bin'));
        let offset = 0;
        for (const file of index) {
          if (file.name === 'data/module.xm') bytes.fill(0x21, offset, offset + file.size);
          offset += file.size;
        }
        fs.writeFileSync(path.join(folder, 'data.bin'), bytes);
        for (const copy of ['data.bin.gz', 'data.bin.br']) fs.rmSync(path.join(folder, copy));
      } },
  ];
  for (const { name, change, message } of cases) {
    const folder = fs.mkdtempSync(path.join(scratch, 'site-'));
    for (const file of fs.readdirSync(site)) fs.copyFileSync(path.join(site, file), path.join(folder, file));
    change(folder);
    const other = await new Promise((resolve) => {
      const s = serve(folder, 0, (_, url) => resolve({ s, url }));
    });
    try {
      const page = await openPage('?nosound', other.url);
      await page.waitFor(() => window.show.state === 'failed', 60);
      const shown = await page.evaluate(() => {
        const box = document.getElementById('message');
        return box.hidden ? '' : box.textContent;
      });
      assert.match(shown, message, name);
      await page.close();
    } finally {
      other.s.close();
    }
  }
});
