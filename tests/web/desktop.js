// The desktop build's pictures and sound, the references the page is held to: frames
// and music from the desktop show's --record, and a check that sound played in a page
// is the desktop's.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { readPng, wavSamples } = require('./media.js');

const root = path.resolve(__dirname, '../..');
const desktopShow = path.join(root, 'build/bin/show');
const FRAME_BYTES = 4; // 16-bit stereo
const PIECE_FRAMES = 735; // the players render in 1/60 s pieces at 44.1 kHz

// A folder of the desktop show's frames at 60 a second and its music.wav.
function desktopRecord(scratch, args) {
  const folder = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  const result = spawnSync(desktopShow, ['nosound', ...args, '--record', folder, '--fps', '60'], { encoding: 'utf8' });
  assert.strictEqual(result.status, 0, `desktop --record failed:\n${result.stdout}\n${result.stderr}`);
  return folder;
}

// The frame a recording from ORDER:ROW draws first, as 0xRRGGBB words.
function desktopFrame(scratch, position) {
  const [order, row] = position.split(':').map(Number);
  const folder = desktopRecord(scratch, ['--start', position, '--end', `${order}:${row + 1}`]);
  return readPng(path.join(folder, 'frame000000.png')).pixels;
}

function desktopSound(scratch, start, end) {
  return wavSamples(path.join(desktopRecord(scratch, ['--start', start, '--end', end]), 'music.wav'));
}

// Whether the first `seconds` of `captured` (16-bit stereo bytes a page played) are the
// desktop recording's. The recording's sound begins with the first frame it writes, up
// to a few 1/60 s pieces from where the page's player began: the two are lined up first.
function sameSound(captured, desktop, seconds) {
  const piece = PIECE_FRAMES * FRAME_BYTES;
  const bytes = Math.round(seconds * 44100) * FRAME_BYTES;
  assert.ok(captured.length >= bytes, `only ${captured.length / FRAME_BYTES} frames played`);
  const lead = [0, 1, 2, 3].map((k) => k * piece).find((offset) =>
    desktop.subarray(offset, offset + piece).equals(captured.subarray(0, piece)) ||
    captured.subarray(offset, offset + piece).equals(desktop.subarray(0, piece)));
  if (lead === undefined) return false;
  const [mine, theirs] = desktop.subarray(lead, lead + piece).equals(captured.subarray(0, piece))
    ? [captured, desktop.subarray(lead)] : [captured.subarray(lead), desktop];
  assert.ok(theirs.length >= bytes, `the desktop recording has only ${theirs.length / FRAME_BYTES} frames`);
  return mine.subarray(0, bytes).equals(theirs.subarray(0, bytes));
}

module.exports = { desktopShow, desktopRecord, desktopFrame, desktopSound, sameSound };
