// Frames the browser tests compare: the page's screenshots (PNG) against what the Linux build
// shows for the same moves (reference_frame writes it as a PPM file).
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {check} = require('./browser');

// An RGB image: {width, height, pixels} with 3 bytes a pixel.
function readPpm(bytes) {
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  check(header, 'reference frame: not a binary PPM file');
  const width = Number(header[1]);
  const height = Number(header[2]);
  return {width, height, pixels: bytes.subarray(header[0].length, header[0].length + width * height * 3)};
}

// Decodes the PNG screenshots Chromium writes: 8 bits a channel, RGB or RGBA, not interlaced.
function readPng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      check(body[8] === 8 && (body[9] === 2 || body[9] === 6) && body[12] === 0,
            'screenshot: a PNG layout this test does not read');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const estimate = left + up - upLeft;
        const a = Math.abs(estimate - left);
        const b = Math.abs(estimate - up);
        const c = Math.abs(estimate - upLeft);
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) rows.copy(pixels, i * 3, i * channels, i * channels + 3);
  return {width, height, pixels};
}

// The first pixels where the page's image differs from the expected one shown `scale` times
// as large (each pixel a scale x scale block), for the message; empty when they are equal.
function differences(shown, expected, scale = 1) {
  if (shown.width !== expected.width * scale || shown.height !== expected.height * scale)
    return `the page shows ${shown.width} x ${shown.height} pixels, Linux ${expected.width} x ${expected.height}` +
           (scale === 1 ? '' : ` times ${scale}`);
  const found = [];
  for (let i = 0; i < shown.width * shown.height && found.length < 5; i++) {
    const x = i % shown.width;
    const y = Math.floor(i / shown.width);
    const at = (Math.floor(y / scale) * expected.width + Math.floor(x / scale)) * 3;
    const a = shown.pixels.subarray(i * 3, i * 3 + 3);
    const b = expected.pixels.subarray(at, at + 3);
    if (!a.equals(b)) found.push(`(${x}, ${y}): page ${a.toString('hex')}, Linux ${b.toString('hex')}`);
  }
  return found.join('; ');
}

// One pixel of each scale x scale block of `image`: the picture in the game's own pixels.
function reduced(image, scale) {
  const width = Math.floor(image.width / scale);
  const height = Math.floor(image.height / scale);
  const pixels = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++)
      image.pixels.copy(pixels, (y * width + x) * 3, (y * scale * image.width + x * scale) * 3,
                        (y * scale * image.width + x * scale) * 3 + 3);
  return {width, height, pixels};
}

// For an image shown at a size that is no whole multiple: the first pixels of `shown` that
// are not the colour of the pixel of `expected` they lie on or of one beside it, as blending
// across an edge would make them; empty when there are none.
function blended(shown, expected) {
  const scaleX = shown.width / expected.width;
  const scaleY = shown.height / expected.height;
  const found = [];
  for (let y = 0; y < shown.height && found.length < 5; y++) {
    for (let x = 0; x < shown.width && found.length < 5; x++) {
      const colour = shown.pixels.subarray((y * shown.width + x) * 3, (y * shown.width + x) * 3 + 3);
      const fromX = Math.floor((x + 0.5) / scaleX);
      const fromY = Math.floor((y + 0.5) / scaleY);
      let near = false;
      for (let dy = -1; dy <= 1 && !near; dy++) {
        for (let dx = -1; dx <= 1 && !near; dx++) {
          const ex = Math.min(Math.max(fromX + dx, 0), expected.width - 1);
          const ey = Math.min(Math.max(fromY + dy, 0), expected.height - 1);
          near = colour.equals(expected.pixels.subarray((ey * expected.width + ex) * 3, (ey * expected.width + ex) * 3 + 3));
        }
      }
      if (!near) found.push(`(${x}, ${y}): ${colour.toString('hex')}, near Linux pixel (${fromX}, ${fromY})`);
    }
  }
  return found.join('; ');
}

// The Linux build's frame after `script`, and where to click.
function reference(program, script) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tirrel-frame-')), 'frame.ppm');
  const places = childProcess.execFileSync(program, [file], {input: script, encoding: 'utf8'});
  const frame = readPpm(fs.readFileSync(file));
  fs.rmSync(path.dirname(file), {recursive: true, force: true});
  return {frame, places: JSON.parse(places)};
}

module.exports = {readPng, readPpm, differences, reduced, blended, reference};
