// The show compiled to WebAssembly, recorded offline under node, against the desktop
// build: the whole show at a low frame rate, the same sound byte for byte, and no
// frame with more than 0.1% of its pixels different. WebAssembly has no rounding
// modes; the show keeps its round-down mode by hand there (math3d/mode_real.h), and
// with the generated data every frame comes out the same as the desktop's (all
// 12,272 at 60 frames a second). Only the two C libraries' sines and arc tangents
// may still differ in a last bit, so a stray pixel is allowed, but hardly more: a
// plain float operation left in a path the picture depends on shows up as dozens.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { test } = require('node:test');
const { readPng, wavSamples, differingPixels } = require('./media.js');

const root = path.resolve(__dirname, '../..');
const desktopShow = path.join(root, 'build/bin/show');
const wasmShow = path.join(root, 'build-web/bin/show.js');
const data = path.join(root, 'build/bin/data');
const kFps = '2';
const kMostDifferentInAFrame = 0.001;  // of a frame's pixels
const kMostDifferentShare = 0.000001;  // of all pixels of the show

function record(command, args, folder) {
  const result = spawnSync(command, [...args, '--data', data, '--record', folder, '--fps', kFps], { encoding: 'utf8', cwd: root });
  assert.strictEqual(result.status, 0, `${command} ${args.join(' ')} failed:\n${result.stdout}\n${result.stderr}`);
}

test('the WebAssembly show records the desktop show: same sound, every frame within 0.1%', () => {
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
    assert.ok(worst.count <= kMostDifferentInAFrame * pixels, `${worst.name}: ${worst.count} pixels differ`);
    assert.ok(total <= kMostDifferentShare * pixels * frames.length, `${total} pixels differ in all`);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

// A recording stopped by a signal under node ends as on the desktop: the frames written
// and a music.wav whose header counts the sound in it, a message, status 255. A video
// is refused at once, saying it needs the desktop build.
test('the WebAssembly show stopped by a signal leaves whole files; a video is refused', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'show-web-stop-'));
  const node = [process.execPath, '--no-experimental-fetch', wasmShow, '--data', data];
  try {
    for (const signal of ['SIGHUP', 'SIGTERM']) {
      const folder = path.join(scratch, signal);
      const child = spawn(node[0], [...node.slice(1), '--record', folder, '--fps', '10', '--start', '5:0', '--end', '30:0'],
        { stdio: ['ignore', 'pipe', 'ignore'] });
      let output = '';
      child.stdout.on('data', (chunk) => { output += chunk; });
      const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
      while (!fs.existsSync(path.join(folder, 'frame000003.png'))) await new Promise((r) => setTimeout(r, 50));
      child.kill(signal);
      assert.strictEqual(await ended, 255, output);
      assert.match(output, new RegExp(` recording stopped by ${signal}: \\[${folder}\\] holds frames 0 to `));
      const wav = fs.readFileSync(path.join(folder, 'music.wav'));
      assert.ok(wav.length > 44);
      assert.strictEqual(wav.readUInt32LE(40), wav.length - 44, 'the header counts the sound written');
      assert.strictEqual(wav.readUInt32LE(4), wav.length - 8);
    }
    const video = spawnSync(node[0], [...node.slice(1), '--record', path.join(scratch, 'show.mp4')], { encoding: 'utf8' });
    assert.strictEqual(video.status, 255);
    assert.match(video.stdout, /videos need the desktop build of the show/);
    assert.ok(!fs.existsSync(path.join(scratch, 'show.mp4')));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
