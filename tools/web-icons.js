#!/usr/bin/env node
'use strict';
// Draws the web build's icons with the game itself: the hero and his squad six seconds into the
// first runner level, each icon a frame drawn at the size that makes it (no scaling), cropped to
// a square about the squad. The icons are committed under web/icons/: they change only when the
// game's look does, and the web build then needs no native build beside it.
//
// Usage: tools/web-icons.js [build/escort] [web/icons]
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { decodePng, encodePng, crop } = require('../tests/web/driver/png');

const escort = process.argv[2] || 'build/escort';
const out = process.argv[3] || 'web/icons';

// Where the squad stands in a 9:16 frame of that moment, as fractions of the width and height.
const SQUAD_CENTRE = { x: 0.55, y: 0.665 };

// side: the icon's side as a fraction of the frame's width. A maskable icon may be cut to a
// circle 80% across, so it shows more of the road around the squad.
const ICONS = [
  { file: 'icon-192.png', size: 192, side: 0.4 },
  { file: 'icon-512.png', size: 512, side: 0.4 },
  { file: 'apple-touch-icon.png', size: 180, side: 0.4 },
  { file: 'icon-maskable-512.png', size: 512, side: 0.55 },
];

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'escort-icons-'));
try {
  fs.mkdirSync(out, { recursive: true });
  for (const icon of ICONS) {
    const width = Math.round(icon.size / icon.side);
    const height = Math.round((width * 16) / 9);
    const frame = path.join(scratch, icon.file);
    const args = ['shot', '--scene', 'runner', '--bot', '--seed', '1', '--at', '6'];
    execFileSync(escort, [...args, '--screen', `${width}x${height}`, '-o', frame], { stdio: 'ignore' });
    const image = decodePng(fs.readFileSync(frame));
    const left = Math.round(SQUAD_CENTRE.x * width - icon.size / 2);
    const top = Math.round(SQUAD_CENTRE.y * height - icon.size / 2);
    const square = crop(image, left, top, icon.size, icon.size);
    for (let i = 3; i < square.pixels.length; i += 4) square.pixels[i] = 255;
    fs.writeFileSync(path.join(out, icon.file), encodePng(square));
    console.log(`${path.join(out, icon.file)}: ${icon.size}x${icon.size}, from a ${width}x${height} frame`);
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
