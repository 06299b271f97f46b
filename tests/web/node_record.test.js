// The show compiled to WebAssembly, recorded offline under node, against the desktop
// build: the whole show at a low frame rate, the same sound byte for byte, and pictures
// that differ in at most 0.1% of all pixels. WebAssembly rounds every operation to
// nearest where the desktop show rounds down; the show rounds down explicitly where
// the direction decides a pixel (floors, the zoom step, rotations, projection, the
// sprite swarms), but single-precision noise elsewhere still moves an occasional
// wireframe edge by a pixel, and a zoom echo carries such a slip on for a few frames.
// Measured with the generated data: 0.01% of all pixels, a few frames up to 3%. So a
// single frame may differ in up to 5%; a broken conversion or vector path differs
// everywhere and fails both limits.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { test } = require('node:test');
const { readPng, wavSamples, differingPixels } = require('./media.js');

const root = path.resolve(__dirname, '../..');
const desktopShow = path.join(root, 'build/bin/show');
const wasmShow = path.join(root, 'build-web/bin/show.js');
const data = path.join(root, 'build/bin/data');
const kFps = '2';
const kMostDifferentShare = 0.001;  // of all pixels of the show
const kMostDifferentInAFrame = 0.05;

function record(command, args, folder) {
  const result = spawnSync(command, [...args, '--data', data, '--record', folder, '--fps', kFps], { encoding: 'utf8', cwd: root });
  assert.strictEqual(result.status, 0, `${command} ${args.join(' ')} failed:\n${result.stdout}\n${result.stderr}`);
}

test('the WebAssembly show records the desktop show: same sound, pictures within 0.1%', () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'show-web-record-'));
  try {
    const desktop = path.join(scratch, 'desktop');
    const wasm = path.join(scratch, 'wasm');
    record(desktopShow, [], desktop);
    record(process.execPath, ['--no-experimental-fetch', wasmShow], wasm);

    const frames = fs.readdirSync(desktop).filter((name) => name.endsWith('.png')).sort();
    assert.deepStrictEqual(fs.readdirSync(wasm).filter((name) => name.endsWith('.png')).sort(), frames);
    assert.ok(frames.length > 100, `only ${frames.length} frames`);
    assert.ok(wavSamples(path.join(desktop, 'music.wav')).equals(wavSamples(path.join(wasm, 'music.wav'))),
      'the sound differs');

    let worst = { name: '', count: 0 };
    let total = 0;
    for (const name of frames) {
      const a = readPng(path.join(desktop, name));
      const b = readPng(path.join(wasm, name));
      const count = differingPixels(a.pixels, b.pixels);
      total += count;
      if (count > worst.count) worst = { name, count };
    }
    const pixels = 320 * 240;
    console.log(`${frames.length} frames; pixels different: ${(100 * total / (pixels * frames.length)).toFixed(4)}% ` +
      `overall, at most ${worst.count} (${(100 * worst.count / pixels).toFixed(3)}%) in ${worst.name || 'none'}`);
    assert.ok(total <= kMostDifferentShare * pixels * frames.length, `${total} pixels differ in all`);
    assert.ok(worst.count <= kMostDifferentInAFrame * pixels, `${worst.name}: ${worst.count} pixels differ`);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
