// The game's page in Chromium, used as a person uses it: the first screenshot equals the Linux
// build's first frame pixel for pixel; a click on cell (10, 10) is answered as on Linux; "New
// Game", "10х10", "The strong opponent" chosen with the mouse give the 10 x 10 board; a game
// played to a five shows the red five and plays the beep; an idle page takes no processor
// time; and nothing is written to the console as an error. What the page must show comes from
// the Linux build itself (reference_frame, on the headless display). The page carries nothing
// for its tests: what they watch is set up by the test before the page's script runs (watch).
//
// It also prints the page's figures: load to the first full board, click to reply, and the
// size of the program, gzipped.
//
// Usage: node page_test.js <page folder> <reference_frame program> <script of a game to a five>
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, watchedPage, check} = require('./browser');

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

// The first pixels where two images differ, for the message; empty when they are equal.
function differences(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height)
    return `the page shows ${shown.width} x ${shown.height} pixels, Linux ${expected.width} x ${expected.height}`;
  const found = [];
  for (let i = 0; i < shown.width * shown.height && found.length < 5; i++) {
    const a = shown.pixels.subarray(i * 3, i * 3 + 3);
    const b = expected.pixels.subarray(i * 3, i * 3 + 3);
    if (!a.equals(b))
      found.push(`(${i % shown.width}, ${Math.floor(i / shown.width)}): page ${a.toString('hex')}, Linux ${b.toString('hex')}`);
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

// The pixels of one cell of the game's canvas.
function cellPixels(image, places, x, y) {
  const {size, left, top} = places.cell;
  const found = [];
  for (let row = 0; row < size; row++) {
    for (let column = 0; column < size; column++) {
      const px = places.client[0] + left + x * size + column;
      const py = places.client[1] + top + y * size + row;
      const at = (py * image.width + px) * 3;
      found.push([image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]]);
    }
  }
  return found;
}
const isBlue = ([r, g, b]) => b > 160 && r < 90 && g < 90;
const isRed = ([r, g, b]) => r > 160 && g < 90 && b < 90;
const isDark = ([r, g, b]) => r < 80 && g < 80 && b < 80;
const pageBackground = Buffer.from([0x3a, 0x6e, 0xa5]); // tirrel.html's body

// Run in the page before its own script (page.evaluateOnNewDocument): window.tirrel records the
// tones the page plays (from its Web Audio calls), when the program began each wait for input
// (the page side's sleep), and the event times of the latest button press and button event.
function watch() {
  const watched = window.tirrel = {beeps: [], idleAt: [], downAt: 0, inputAt: 0};
  document.addEventListener('mousedown', event => {
    watched.downAt = event.timeStamp;
    watched.inputAt = event.timeStamp;
  }, true);
  document.addEventListener('mouseup', event => { watched.inputAt = event.timeStamp; }, true);

  // The program's JavaScript takes an existing Module object; its page side sets tirrelWeb
  // (and the program's start copies Module's fields back onto it: the same object again).
  let web;
  window.Module = {};
  Object.defineProperty(window.Module, 'tirrelWeb', {
    configurable: true,
    enumerable: true,
    get: () => web,
    set: value => {
      if (value === web) return;
      web = value;
      const sleep = value.sleep;
      value.sleep = (...args) => {
        watched.idleAt.push(performance.now());
        return sleep(...args);
      };
    },
  });

  // A tone is an oscillator stopped `duration` ms after the context's time when it starts.
  // The time is read once per task here, so that the page's two reads of it agree even when
  // the audio clock ticks between them.
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    get currentTime() {
      if (this.timeOfTask === undefined) {
        this.timeOfTask = super.currentTime;
        queueMicrotask(() => { this.timeOfTask = undefined; });
      }
      return this.timeOfTask;
    }
    createOscillator() {
      const oscillator = super.createOscillator();
      const stop = oscillator.stop.bind(oscillator);
      oscillator.stop = when => {
        watched.beeps.push({frequency: oscillator.frequency.value,
                            duration: Math.round((when - this.currentTime) * 1000)});
        stop(when);
      };
      return oscillator;
    }
  };
}

// The pixels of `image` in the area `clip` of the page ({x, y, width, height}, relative to the
// game canvas's top left) that are neither the canvas showing `frame` nor the page's background.
function strayPixels(image, clip, frame) {
  const found = [];
  for (let y = 0; y < clip.height && found.length < 5; y++) {
    for (let x = 0; x < clip.width && found.length < 5; x++) {
      const [px, py] = [clip.x + x, clip.y + y];
      const shown = image.pixels.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3);
      const onCanvas = px >= 0 && py >= 0 && px < frame.width && py < frame.height;
      const expected = onCanvas ? frame.pixels.subarray((py * frame.width + px) * 3, (py * frame.width + px) * 3 + 3)
                                : pageBackground;
      if (!shown.equals(expected)) found.push(`(${px}, ${py}): ${shown.toString('hex')}, not ${expected.toString('hex')}`);
    }
  }
  return found.join('; ');
}

async function main() {
  const [pageFolder, referenceProgram, fiveScript] = process.argv.slice(2);
  const fiveText = fs.readFileSync(fiveScript, 'utf8');
  const fiveClicks = [...fiveText.matchAll(/^click (-?\d+) (-?\d+)/gm)].map(m => [Number(m[1]), Number(m[2])]);
  const expected = {
    first: reference(referenceProgram, ''),
    click: reference(referenceProgram, 'click 10 10\n'),
    menu: reference(referenceProgram, 'click 10 10\nmenu 2\n'),
    five: reference(referenceProgram, fiveText),
  };
  const places = expected.first.places;

  const {server, base} = await serve({'/': path.resolve(pageFolder)});
  const {browser, close} = await launch();
  const errors = [];
  const figures = [];
  try {
    const page = await watchedPage(browser, errors);
    await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(watch);

    const idleCount = () => page.evaluate(() => window.tirrel.idleAt.length);
    // Waits until the program has taken the latest input and waits for more.
    const settled = () => page.waitForFunction(
        () => window.tirrel.idleAt.some(at => at > window.tirrel.inputAt), {timeout: 10000});
    const gameCanvas = async () => {
      const handle = await page.$('#screen canvas');
      return {handle, box: await handle.boundingBox()};
    };
    const screenshot = async () => {
      const {handle} = await gameCanvas();
      return readPng(await handle.screenshot({type: 'png'}));
    };
    const same = async (what, reference) => {
      const shown = await screenshot();
      const found = differences(shown, reference.frame);
      check(found === '', `${what}: the page differs from the Linux build: ${found}`);
      return shown;
    };
    const clickAt = async (x, y) => {
      const {box} = await gameCanvas(); // the screen's origin: every canvas is placed by it
      await page.mouse.click(box.x + x, box.y + y);
      await settled();
    };
    const clickCell = (x, y) => clickAt(places.client[0] + places.cell.left + x * places.cell.size + 10,
                                         places.client[1] + places.cell.top + y * places.cell.size + 10);

    // The first full board.
    const open = async () => {
      await page.goto(`${base}/tirrel.html`);
      await page.waitForFunction(() => window.tirrel && window.tirrel.idleAt.length > 0 &&
                                 performance.getEntriesByType('navigation')[0].loadEventEnd > 0);
    };
    await open();
    const started = await page.evaluate(() => ({
      board: window.tirrel.idleAt[0],
      load: performance.getEntriesByType('navigation')[0].loadEventStart,
    }));
    figures.push(`page start to the first full board: ${started.board.toFixed(1)} ms ` +
                 `(the load event at ${started.load.toFixed(1)} ms, so ${(started.board - started.load).toFixed(1)} ms after it)`);
    await same('the first frame', expected.first);
    check(await page.title() === places.title,
          `the page's title is "${await page.title()}", the window's "${places.title}"`);

    // A click on (10, 10): the "X", and the computer's blue "O" at (9, 11).
    await clickCell(10, 10);
    const afterClick = await same('after a click on (10, 10)', expected.click);
    check(cellPixels(afterClick, places, 10, 10).some(isDark), 'no black "X" at (10, 10)');
    check(cellPixels(afterClick, places, 9, 11).some(isBlue), 'no blue "O" at (9, 11)');
    const reply = await page.evaluate(() =>
      window.tirrel.idleAt.find(at => at > window.tirrel.inputAt) - window.tirrel.downAt);
    figures.push(`click to reply (press to the reply painted and the program waiting again): ${reply.toFixed(1)} ms`);

    // "New Game", "10х10", "The strong opponent" with the mouse: the 10 x 10 board. The
    // drop-downs opened inside the larger window; where it and they were, the page now shows
    // only the smaller window and its own background: no menu stayed open.
    for (const [x, y] of places.menu['2']) await clickAt(x, y);
    const tenByTen = await same('after "New Game", "10х10", "The strong opponent"', expected.menu);
    check(tenByTen.width < expected.first.frame.width, 'the board did not get smaller');
    const {box} = await gameCanvas();
    const [menuRight, menuBottom] = places.menu['2'].reduce(([r, b], [x, y]) => [Math.max(r, x + 1), Math.max(b, y + 1)],
                                                            [expected.first.frame.width, expected.first.frame.height]);
    const area = {x: 0, y: 0, width: menuRight, height: menuBottom};
    const around = readPng(await page.screenshot({type: 'png', clip: {...area, x: box.x, y: box.y}}));
    const stray = strayPixels(around, area, expected.menu.frame);
    check(stray === '', `a menu stayed on the page: ${stray}`);

    // A fresh page, a game to a five: the red five and the beep.
    await open();
    check(await idleCount() === 1, 'the fresh page is not waiting for its first input');
    for (const [x, y] of fiveClicks) await clickCell(x, y);
    const five = await same('after a game to a five', expected.five);
    check(five.pixels.some((_, i) => i % 3 === 0 && isRed([five.pixels[i], five.pixels[i + 1], five.pixels[i + 2]])),
          'no red five on the page');
    const beeps = await page.evaluate(() => window.tirrel.beeps);
    const expectedBeeps = [...fs.readFileSync(fiveScript.replace(/\.replay$/, '.expected'), 'utf8')
                               .matchAll(/^BEEP (\d+) (\d+)$/gm)].map(m => ({frequency: Number(m[1]), duration: Number(m[2])}));
    check(expectedBeeps.length > 0 && JSON.stringify(beeps) === JSON.stringify(expectedBeeps),
          `the page played the beeps ${JSON.stringify(beeps)}, not ${JSON.stringify(expectedBeeps)}`);

    // Idle: no processor time over 5 s.
    const session = await page.target().createCDPSession();
    await session.send('Performance.enable');
    const busy = async () => {
      const {metrics} = await session.send('Performance.getMetrics');
      return metrics.find(m => m.name === 'TaskDuration').value;
    };
    const idleBefore = await idleCount();
    const before = await busy();
    await new Promise(resolve => setTimeout(resolve, 5000));
    const idleTime = await busy() - before;
    figures.push(`processor time of the idle page over 5 s: ${(idleTime * 1000).toFixed(1)} ms`);
    check(idleTime < 0.05, `the idle page took ${(idleTime * 1000).toFixed(1)} ms of processor time in 5 s`);
    check(await idleCount() === idleBefore, 'the program woke while nothing happened');
  } finally {
    await close();
    server.close();
  }
  check(errors.length === 0, `the browser's console has errors:\n${errors.join('\n')}`);

  for (const name of ['tirrel.wasm', 'tirrel.js', 'tirrel.html']) {
    const bytes = fs.readFileSync(path.join(pageFolder, name));
    figures.push(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzipped`);
  }
  for (const line of figures) console.log(`figure: ${line}`);
  console.log('ok the page');
}

main().catch(error => { console.error(error.message || error); process.exit(1); });
