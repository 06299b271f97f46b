// The page in each browser engine on this machine (Chromium, Firefox, WebKit; see
// engines.js): the held frame at two positions is the desktop's frame there, pixel for
// pixel; the show plays (started by a tap in Firefox), a key ends it, and where the
// engine's sound plays here the page played the desktop's sound. Firefox here has no
// sound device and never starts its sound: the page says so and the show plays on
// without it.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const { differingPixels } = require('./media.js');
const { desktopFrame, desktopSound, sameSound } = require('./desktop.js');
const { launchEngine } = require('./engines.js');
const { serve } = require('../../web/serve.js');

const site = path.resolve(__dirname, '../../build-web/site');
// The warp scene early on (a short run-up) and the blob scene with its keyframes.
const kHoldAt = ['6:20', '12:40'];
const kPlayFrom = '11:0';
const kPlayTo = '14:0';
const kPlaySeconds = 6;
// Engines that play sound on this machine, their output captured by the page.
const kSoundEngines = new Set(['chromium', 'webkit']);

let server;
let address;
let scratch;
const references = {};

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'show-web-engines-'));
  await new Promise((resolve) => {
    server = serve(site, 0, (_, url) => {
      address = url;
      resolve();
    });
  });
  for (const position of kHoldAt) references[position] = desktopFrame(scratch, position);
  references.sound = desktopSound(scratch, kPlayFrom, kPlayTo);
});

after(() => {
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The canvas as 0xRRGGBB words.
function readCanvas() {
  const canvas = document.getElementById('picture');
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const words = [];
  for (let i = 0; i < rgba.length; i += 4) words.push(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  return words;
}

async function readCaptured() {
  const bytes = new Uint8Array((await window.show.captured()).buffer);
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

async function heldFrames(engine) {
  for (const position of kHoldAt) {
    const page = await engine.open(`${address}?hold&start=${position}`);
    await page.waitFor(() => window.show.state === 'held' || window.show.state === 'failed', 120);
    assert.strictEqual(await page.evaluate(() => window.show.error), null);
    const different = differingPixels(Uint32Array.from(await page.evaluate(readCanvas)), references[position]);
    console.log(`${engine.name}: held frame at ${position}: ${different} pixels differ from the desktop's`);
    assert.strictEqual(different, 0, `${engine.name} at ${position}`);
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
}

async function playsAndEnds(engine) {
  const page = await engine.open(`${address}?capture&start=${kPlayFrom}`);
  await page.waitFor(() => ['playing', 'failed'].includes(window.show.state) || !document.getElementById('start').hidden, 120);
  // The start screen by touch in Firefox, by the mouse in WebKit (Chromium here may
  // play sound without a gesture and shows no start screen).
  if (await page.evaluate(() => window.show.state === 'ready')) {
    await (engine.name === 'firefox' ? page.tap('#start') : page.click('#start'));
  }
  await page.waitFor((seconds) => {
    const p = window.show.positions;
    return window.show.state !== 'playing' || (p.length > 1 && p[p.length - 1][2] - p[0][2] >= seconds);
  }, kPlaySeconds + 60, kPlaySeconds);
  const run = await page.evaluate(() => ({
    state: window.show.state, error: window.show.error, soundless: Boolean(window.show.soundless),
    frames: window.show.frames, turns: window.show.turns, stamps: window.show.stamps, positions: window.show.positions,
    said: document.getElementById('terminal').textContent,
  }));
  assert.strictEqual(run.error, null);
  assert.strictEqual(run.state, 'playing');
  // From the second music row on: before it, the first frame is held until the sound starts.
  const [, , , fromFrame, fromTurn] = run.positions[1];
  const seconds = (run.stamps[run.stamps.length - 1] - run.stamps[fromFrame]) / 1000;
  const fps = (run.frames - 1 - fromFrame) / seconds;
  const drawn = (run.frames - fromFrame) / (run.turns - fromTurn + 1);
  console.log(`${engine.name}: ${fps.toFixed(1)} fps over ${seconds.toFixed(1)} s, drawn on ` +
    `${(100 * drawn).toFixed(1)}% of the animation frames${run.soundless ? ', without sound' : ', with sound'}`);

  await page.key('x');
  await page.waitFor(() => window.show.state === 'ended', 10);
  if (kSoundEngines.has(engine.name)) {
    assert.ok(!run.soundless, `${engine.name} played without sound`);
    const captured = Buffer.from(await page.evaluate(readCaptured), 'base64');
    assert.ok(sameSound(captured, references.sound, kPlaySeconds), `${engine.name}: the sound differs from the desktop's`);
  } else {
    assert.ok(run.soundless, `${engine.name} was not expected to play sound here`);
    assert.match(run.said, /has not started its sound .* without sound/);
  }
  assert.deepStrictEqual(page.problems, []);
  await page.close();
}

for (const name of ['chromium', 'firefox', 'webkit']) {
  test(`${name}: the desktop's frames, the show played and ended by a key`, async () => {
    const engine = await launchEngine(name);
    try {
      await heldFrames(engine);
      await playsAndEnds(engine);
    } finally {
      await engine.close();
    }
  });
}
