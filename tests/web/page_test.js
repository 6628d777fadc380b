// The game's page in Chromium, used as a person uses it: the first screenshot equals the Linux
// build's first frame pixel for pixel, each pixel shown as a block of the page's whole scale; a click on cell (10, 10) is answered as on Linux; "New
// Game", "10х10", "The strong opponent" chosen with the mouse give the 10 x 10 board; a game
// played to a five shows the red five and plays the beep; an idle page takes no processor
// time; and nothing is written to the console as an error. What the page must show comes from
// the Linux build itself (reference_frame, on the headless display). The page carries nothing
// for its tests: what they watch is set up by the test before the page's script runs (watch).
//
// It also prints the page's figures: load to the first full board, click to reply, and the
// size of its files, gzipped.
//
// Usage: node page_test.js <page folder> <reference_frame program> <script of a game to a five>
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, watchedPage, watch, check} = require('./browser');
const {readPng, differences, reduced, reference} = require('./frames');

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
    // The page shows the game's pixels enlarged by a whole number where that fits.
    const shownScale = () => page.$eval('#screen', screen => Number(screen.dataset.scale));
    const screenshot = async () => {
      const {handle} = await gameCanvas();
      return readPng(await handle.screenshot({type: 'png'}));
    };
    // The screenshot must be the Linux frame enlarged; it is returned in the game's pixels.
    const same = async (what, reference) => {
      const scale = await shownScale();
      const shown = await screenshot();
      const found = differences(shown, reference.frame, scale);
      check(found === '', `${what}: the page differs from the Linux build: ${found}`);
      return reduced(shown, scale);
    };
    const clickAt = async (x, y) => {
      const {box} = await gameCanvas(); // the screen's origin: every canvas is placed by it
      const scale = await shownScale();
      await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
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
    // Looked at in the game's pixels, as far as the page's view reaches at its present scale.
    const scale = await shownScale();
    const view = page.viewport();
    const area = {x: 0, y: 0,
                  width: Math.min(menuRight, Math.floor((view.width - box.x) / scale)),
                  height: Math.min(menuBottom, Math.floor((view.height - box.y) / scale))};
    const around = reduced(readPng(await page.screenshot({
      type: 'png', clip: {x: box.x, y: box.y, width: area.width * scale, height: area.height * scale}})), scale);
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

  // The files of the first board, then those the page adds to be installed and kept offline.
  const sizes = {first: 0, all: 0};
  for (const name of ['tirrel.wasm', 'tirrel.js', 'tirrel.html', 'manifest.json', 'service-worker.js',
                      'icon-192.png']) {
    const bytes = fs.readFileSync(path.join(pageFolder, name));
    const gzipped = zlib.gzipSync(bytes, {level: 9}).length;
    figures.push(`${name}: ${bytes.length} bytes, ${gzipped} gzipped`);
    if (name.startsWith('tirrel.')) sizes.first += gzipped;
    sizes.all += gzipped;
  }
  figures.push(`the page's files for the first board: ${sizes.first} bytes gzipped; with all it keeps offline: ${sizes.all}`);
  for (const line of figures) console.log(`figure: ${line}`);
  console.log('ok the page');
}

main().catch(error => { console.error(error.message || error); process.exit(1); });
