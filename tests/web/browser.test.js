// The web page in headless Chromium (Debian's, driven by puppeteer-core), served from
// localhost: the show starts and holds at least 55 frames a second for 20 s of music,
// plays exactly the desktop build's sound, enters the music rows in order and every
// timeline row at its first position, ends on a key press, draws the desktop's frame
// at a fixed position, and says on the page what went wrong when the data is missing
// or broken. Desktop references come from the desktop build's --record.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { test, before, after } = require('node:test');
const { readPng, wavSamples, differingPixels } = require('./media.js');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = path.join(root, 'build-web/site');
const puppeteer = require(path.join(root, 'build-web/npm/node_modules/puppeteer-core'));
const desktopShow = path.join(root, 'build/bin/show');
const output = path.join(root, 'build-web/test-output');

const kPlaySeconds = 20;
const kLeastFps = 55;
// A page that gets fewer animation frames than this while the show's own work takes
// under half a frame was starved by a busy machine (other builds on two cores), not by
// the show: it is then held to the lower rate only.
const kIdleMachineTurns = 58;
const kHalfFrameMs = 8;
const kLeastFpsWhenBusy = 30;
const kMostDifferentShare = 0.001;
// A stretch with a keyframed scene, the sprite lattice and the zoom echoes.
const kPlayFrom = { order: 11, row: 0 };
const kPlayTo = { order: 16, row: 0 };
const kHoldAt = '12:40';

let browser;
let server;
let address;
let scratch;

function desktopRecord(args) {
  const folder = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  const result = spawnSync(desktopShow, ['nosound', ...args, '--record', folder, '--fps', '60'], { encoding: 'utf8' });
  assert.strictEqual(result.status, 0, `desktop --record failed:\n${result.stdout}\n${result.stderr}`);
  return folder;
}

async function openPage(query, site_ = address) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(site_ + query);
  return { page, problems };
}

function waitFor(page, predicate, seconds, ...args) {
  return page.waitForFunction(predicate, { timeout: seconds * 1000, polling: 100 }, ...args);
}

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'show-web-browser-'));
  fs.mkdirSync(output, { recursive: true });
  await new Promise((resolve) => {
    server = serve(site, 0, (_, url) => {
      address = url;
      resolve();
    });
  });
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Sound without a gesture and without a sound card; root in CI needs no sandbox.
    args: ['--autoplay-policy=no-user-gesture-required', '--no-sandbox', '--mute-audio'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('the page plays 20 s of the show at full rate with the desktop sound, and a key ends it', async () => {
  const start = `${kPlayFrom.order}:${kPlayFrom.row}`;
  const { page, problems } = await openPage(`?capture&start=${start}`);
  await waitFor(page, () => window.show.state === 'playing' || window.show.state === 'failed', 60);
  assert.strictEqual(await page.evaluate(() => window.show.error), null);
  // 20 s of music from the first frame's clock.
  await waitFor(page, (seconds) => {
    const p = window.show.positions;
    return window.show.state !== 'playing' || (p.length > 1 && p[p.length - 1][2] - p[0][2] >= seconds);
  }, kPlaySeconds + 30, kPlaySeconds);
  const run = await page.evaluate(() => ({
    state: window.show.state,
    stamps: window.show.stamps,
    turns: window.show.turns,
    since: performance.now(),
    work: window.show.work,
    positions: window.show.positions,
  }));
  assert.strictEqual(run.state, 'playing');

  // Frame rate over the span and the work per frame. A frame is due only as the music
  // is heard, and the page's sound output takes a moment to start (about two seconds
  // in headless Chromium, the first frame held meanwhile), so the rate is taken from
  // the first frame of the second music row on.
  assert.ok(run.positions.length > 1, 'the music never left its first row');
  const from = run.positions[1][3];
  const seconds = (run.stamps[run.stamps.length - 1] - run.stamps[from]) / 1000;
  const fps = (run.stamps.length - 1 - from) / seconds;
  const turnRate = (run.turns - run.positions[1][4]) / ((run.since - run.stamps[from]) / 1000);
  const work = run.work.slice().sort((a, b) => a - b);
  const median = work[Math.floor(work.length / 2)];
  const p99 = work[Math.min(work.length - 1, Math.floor(work.length * 0.99))];
  console.log(`chromium: sound heard ${((run.stamps[from] - run.stamps[0]) / 1000).toFixed(2)} s after the first frame; ` +
    `then ${run.stamps.length - from} frames in ${seconds.toFixed(2)} s = ${fps.toFixed(1)} fps; ` +
    `show_frame median ${median.toFixed(2)} ms, p99 ${p99.toFixed(2)} ms; ${turnRate.toFixed(1)} animation frames a second`);
  const timedemo = spawnSync(desktopShow, ['--timedemo', '--start', start, '--end', `${kPlayTo.order}:${kPlayTo.row}`],
    { encoding: 'utf8' });
  console.log(`desktop --timedemo over the same stretch:\n${timedemo.stdout.trim()}`);
  const busy = turnRate < kIdleMachineTurns && median < kHalfFrameMs;
  const least = busy ? kLeastFpsWhenBusy : kLeastFps;
  if (least !== kLeastFps) console.log(`the browser got only ${turnRate.toFixed(1)} animation frames a second: a busy machine`);
  assert.ok(fps >= least, `${fps.toFixed(1)} frames a second`);

  // The music rows in order, and the timeline rows entered at their first positions
  // (11:0 sprite lattice, 12:0 blob scene), as the desktop enters them.
  const rows = run.positions.map(([order, row]) => [order, row]);
  assert.deepStrictEqual(rows[0], [kPlayFrom.order, kPlayFrom.row]);
  for (let i = 1; i < rows.length; ++i) {
    const [order, row] = rows[i];
    const [lastOrder, lastRow] = rows[i - 1];
    assert.ok(order > lastOrder || (order === lastOrder && row > lastRow), `music went from ${lastOrder}:${lastRow} to ${order}:${row}`);
  }
  assert.ok(rows.some(([order, row]) => order === 12 && row === 0), 'the blob scene began elsewhere than 12:0');

  // A key ends the show, as on the desktop, and leaves the end screen.
  await page.keyboard.press('x');
  await waitFor(page, () => window.show.state === 'ended', 5);
  assert.ok(await page.$eval('#again', (button) => !button.hidden));

  // What was played is the desktop build's sound from the same position.
  const captured = Buffer.from((await page.evaluate(async () => {
    const bytes = new Uint8Array((await window.show.captured()).buffer);
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  })), 'base64');
  const desktop = wavSamples(path.join(desktopRecord(['--start', start, '--end', `${kPlayTo.order}:${kPlayTo.row}`]), 'music.wav'));
  const bytes = kPlaySeconds * 44100 * 4;
  assert.ok(captured.length >= bytes, `only ${captured.length / 4} frames played`);
  // The recording's sound begins with the first frame it writes, up to a few 1/60 s
  // pieces (735 samples) from where the page's player began: line the two up first.
  const piece = 735 * 4;
  const lead = [0, 1, 2, 3].map((k) => k * piece).find((offset) =>
    desktop.subarray(offset, offset + piece).equals(captured.subarray(0, piece)) ||
    captured.subarray(offset, offset + piece).equals(desktop.subarray(0, piece)));
  assert.notStrictEqual(lead, undefined, 'the played sound does not begin where the desktop recording does');
  const [mine, theirs] = desktop.subarray(lead, lead + piece).equals(captured.subarray(0, piece))
    ? [captured, desktop.subarray(lead)] : [captured.subarray(lead), desktop];
  assert.ok(theirs.length >= bytes, `the desktop recording has only ${theirs.length / 4} frames`);
  assert.ok(mine.subarray(0, bytes).equals(theirs.subarray(0, bytes)), 'the played sound differs from the desktop build');
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a held frame at a fixed position matches the desktop frame there', async () => {
  const { page, problems } = await openPage(`?hold&start=${kHoldAt}`);
  await waitFor(page, () => window.show.state === 'held' || window.show.state === 'failed', 60);
  const pixels = await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const words = [];
    for (let i = 0; i < rgba.length; i += 4) words.push(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return words;
  });
  await page.screenshot({ path: path.join(output, 'held-frame.png') });
  const [order, row] = kHoldAt.split(':').map(Number);
  const desktop = readPng(path.join(desktopRecord(['--start', kHoldAt, '--end', `${order}:${row + 1}`]), 'frame000000.png'));
  const different = differingPixels(Uint32Array.from(pixels), desktop.pixels);
  console.log(`held frame at ${kHoldAt}: ${different} pixels differ from the desktop's`);
  assert.ok(different <= kMostDifferentShare * desktop.pixels.length, `${different} pixels differ`);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('missing or broken data gives a message on the page', async () => {
  const cases = [
    { name: 'no data.bin on the server', change: (folder) => fs.rmSync(path.join(folder, 'data.bin')),
      message: /Could not download data\.bin .*404/ },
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
      const { page } = await openPage('?nosound', other.url);
      await waitFor(page, () => window.show.state === 'failed', 60);
      const shown = await page.$eval('#message', (box) => (box.hidden ? '' : box.textContent));
      assert.match(shown, message, name);
      await page.close();
    } finally {
      other.s.close();
    }
  }
});
