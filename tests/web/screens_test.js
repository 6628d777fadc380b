// The game's page on other screens and offline, in Chromium:
// - a desktop of device-pixel ratio 2: the board shown at the whole scale that fits, every
//   pixel of the game a sharp square of device pixels;
// - a phone held upright (390 x 844, touch, ratio 2): the whole board visible without
//   scrolling, no pixel blended across an edge, a tap on a cell answered at that cell, "New
//   Game", "10х10", "The strong opponent" chosen by taps, and the page never scrolled or zoomed;
// - as an app: the folder's own address shows the game; after one visit there the manifest is
//   accepted, its icons decode at their sizes, one is maskable, and the browser would offer to
//   install the page; with the network gone the page loads at the folder's address and at
//   tirrel.html and answers a click; a new version of the files replaces the kept ones on the
//   next visit. It prints the size of the icons fetched only to install the app;
// - from a plain http: address that is not local (a made-up host name the browser takes for
//   127.0.0.1): no secure context, so no service worker, and the page plays all the same.
// What the page must show comes from the Linux build (reference_frame, headless display).
//
// Usage: node screens_test.js <page folder> <reference_frame program>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, watchedPage, watch, check, plainHost} = require('./browser');
const {readPng, differences, blended, reference} = require('./frames');

const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const desktop = {width: 1280, height: 1024, deviceScaleFactor: 2};

// Waits for `condition` in the page; on a time-out, says what did not happen (`what()`).
async function waitFor(page, what, condition) {
  try {
    await page.waitForFunction(condition, {timeout: 20000, polling: 100});
  } catch (error) {
    throw new Error(`${await what()} (${error.message})`);
  }
}

// The page's controls: opening it, its scale and canvas, input, and waiting for the reply.
function controls(page, base) {
  const c = {
    // Opens the page at `address` in its folder ('' the folder's own address).
    open: async (address = 'tirrel.html') => {
      const response = await page.goto(`${base}/${address}`);
      check(response && response.ok(), `${base}/${address} answers ${response && response.status()}`);
      await page.waitForFunction(() => window.tirrel && window.tirrel.idleAt.length > 0);
    },
    reload: async () => {
      await page.reload();
      await page.waitForFunction(() => window.tirrel && window.tirrel.idleAt.length > 0);
    },
    scale: () => page.$eval('#screen', screen => Number(screen.dataset.scale)),
    game: () => page.$('#screen canvas'),
    screenshot: async () => readPng(await (await c.game()).screenshot({type: 'png'})),
    // The page's point of the game's pixel (x, y): its centre.
    point: async (x, y) => {
      const box = await (await c.game()).boundingBox();
      const scale = await c.scale();
      return [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];
    },
    settled: () => page.waitForFunction(
        () => window.tirrel.idleAt.some(at => at > window.tirrel.inputAt), {timeout: 10000}),
    click: async (x, y) => {
      const [px, py] = await c.point(x, y);
      await page.mouse.click(px, py);
      await c.settled();
    },
    tap: async (x, y) => {
      const [px, py] = await c.point(x, y);
      await page.touchscreen.tap(px, py);
      await c.settled();
    },
  };
  return c;
}

// The game's pixel at the centre of board cell (x, y).
const cellCentre = (places, x, y) => [places.client[0] + places.cell.left + (x + 0.5) * places.cell.size,
                                      places.client[1] + places.cell.top + (y + 0.5) * places.cell.size];

async function desktopOfRatio2(browser, base, expected, errors) {
  const page = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(watch);
  await page.setViewport(desktop);
  const c = controls(page, base);
  await c.open();
  check(await c.scale() === 2, `404 x 436 on 1280 x 1024 shown at scale ${await c.scale()}, not 2`);
  const found = differences(await c.screenshot(), expected.first.frame, 2 * desktop.deviceScaleFactor);
  check(found === '', `ratio 2: the first frame is not the Linux frame enlarged: ${found}`);
  await c.click(...cellCentre(expected.first.places, 10, 10));
  const afterClick = differences(await c.screenshot(), expected.click.frame, 2 * desktop.deviceScaleFactor);
  check(afterClick === '', `ratio 2: after a click on (10, 10): ${afterClick}`);
  await page.close();
}

async function phoneUpright(browser, base, expected, errors) {
  const page = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(watch);
  await page.emulate({viewport: phone, userAgent: await browser.userAgent()});
  const c = controls(page, base);
  await c.open();
  const places = expected.first.places;
  const view = () => page.evaluate(() => ({
    scrollX: window.scrollX, scrollY: window.scrollY, zoom: window.visualViewport.scale,
    width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
    scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
  }));
  const unmoved = async what => {
    const v = await view();
    check(v.scrollX === 0 && v.scrollY === 0 && v.zoom === 1,
          `${what}: the page scrolled to (${v.scrollX}, ${v.scrollY}) or zoomed to ${v.zoom}`);
    check(v.scrollWidth <= v.width && v.scrollHeight <= v.height,
          `${what}: the page is ${v.scrollWidth} x ${v.scrollHeight}, wider or taller than the screen's ${v.width} x ${v.height}`);
  };

  // The whole board within the screen, as large as fits, in whole device pixels.
  const box = await (await c.game()).boundingBox();
  check(box.x >= 0 && box.y >= 0 && box.x + box.width <= phone.width + 0.01 && box.y + box.height <= phone.height,
        `the board lies at ${JSON.stringify(box)}, not within the phone's ${phone.width} x ${phone.height}`);
  check(box.width > phone.width - 1, `the board is ${box.width} wide on a screen ${phone.width} wide`);
  await unmoved('the first board');
  const first = await c.screenshot();
  check(first.width === Math.round(box.width * phone.deviceScaleFactor),
        `the board is ${first.width} device pixels wide, not a whole ${box.width * phone.deviceScaleFactor}`);
  const firstBlend = blended(first, expected.first.frame);
  check(firstBlend === '', `the first board has colours blended across edges: ${firstBlend}`);

  // A tap on (10, 10): the X there, and the computer's reply.
  await page.evaluate(() => document.addEventListener('touchend', event => { window.tappedAt = event.timeStamp; },
                                                      {once: true}));
  await c.tap(...cellCentre(places, 10, 10));
  const delay = await page.evaluate(() => window.tirrel.downAt - window.tappedAt);
  console.log(`figure: a tap's end to the button press the program takes: ${delay.toFixed(1)} ms`);
  const afterTap = await c.screenshot();
  const tapBlend = blended(afterTap, expected.click.frame);
  check(tapBlend === '', `after a tap on (10, 10), the board is not the Linux one: ${tapBlend}`);
  await unmoved('after a tap on a cell');

  // The menus by taps: the 10 x 10 board, which fits at scale 1, two device pixels a pixel.
  for (const [x, y] of places.menu['2']) await c.tap(x, y);
  check(await c.scale() === 1, `the 10 x 10 board is shown at scale ${await c.scale()}, not 1`);
  const tenByTen = differences(await c.screenshot(), expected.menu.frame, phone.deviceScaleFactor);
  check(tenByTen === '', `after "New Game", "10х10", "The strong opponent" by taps: ${tenByTen}`);
  await unmoved('after the menus');
  await page.close();
}

// The manifest's icons as the browser decodes them: each `{src, sizes, purpose, width, height}`,
// and for a maskable one, the pixels outside its safe zone (the circle of radius 0.4 x the size
// about the middle, which every launcher's shape keeps) that are not `background` ([r, g, b],
// opaque), and whether anything is drawn inside it.
async function decodedIcons(page, icons, background) {
  return page.evaluate(async (icons, [r, g, b]) => {
    const found = [];
    for (const icon of icons) {
      const bitmap = await createImageBitmap(await (await fetch(icon.url)).blob());
      const seen = {src: icon.url, sizes: icon.sizes, purpose: icon.purpose,
                    width: bitmap.width, height: bitmap.height};
      if (icon.purpose.split(' ').includes('maskable')) {
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const {data} = context.getImageData(0, 0, bitmap.width, bitmap.height);
        const radius = 0.4 * bitmap.width;
        seen.strayOutside = [];
        seen.drawnInside = false;
        for (let y = 0; y < bitmap.height; y++) {
          for (let x = 0; x < bitmap.width; x++) {
            const at = (y * bitmap.width + x) * 4;
            const isBackground = data[at] === r && data[at + 1] === g && data[at + 2] === b && data[at + 3] === 255;
            const inside = Math.hypot(x + 0.5 - bitmap.width / 2, y + 0.5 - bitmap.height / 2) <= radius;
            if (!inside && !isBackground && seen.strayOutside.length < 5) seen.strayOutside.push([x, y]);
            if (inside && !isBackground) seen.drawnInside = true;
          }
        }
      }
      found.push(seen);
    }
    return found;
  }, icons, background);
}

// The page as an installed app and offline. One visit to the folder's own address: the page
// shows the first board and answers a click, its worker keeps the page's files (the large
// icons excepted: the browser fetches them only to install the app), the browser reads the
// manifest without errors, every icon at its declared size, one maskable icon drawn within its
// safe zone on the page's colour, and would offer to install the page. With the network gone,
// the folder's address and tirrel.html (the address earlier versions gave) both show the first
// board and answer a click. A new version on the server replaces the kept files on the next visit.
async function asAnApp(browser, folder, {base, network}, expected, errors) {
  const page = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(watch);
  await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: 1});
  const c = controls(page, base);
  const sameAsLinux = async what => {
    const shown = differences(await c.screenshot(), expected.first.frame, await c.scale());
    check(shown === '', `${what}: the first board differs from the Linux build: ${shown}`);
    await c.click(...cellCentre(expected.first.places, 10, 10));
    const answered = differences(await c.screenshot(), expected.click.frame, await c.scale());
    check(answered === '', `${what}: the click on (10, 10) is not answered as on Linux: ${answered}`);
  };
  await c.open('');
  await sameAsLinux('the folder\'s own address');
  // The worker takes the page over once it has kept every file.
  await waitFor(page, () => 'no service worker took the page over', () => navigator.serviceWorker.controller !== null);
  const kept = () => page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      files[name] = (await cache.keys()).map(request => new URL(request.url).pathname.slice(1)).sort();
    }
    return files;
  });
  const first = await kept();
  const names = Object.keys(first);
  check(names.length === 1 && /^tirrel-\d+\.\d+\.\d+-[0-9a-f]{16}$/.test(names[0]),
        `the kept files are in the caches ${JSON.stringify(names)}`);
  const wanted = ['icon-192.png', 'index.html', 'manifest.json', 'tirrel.html', 'tirrel.js', 'tirrel.wasm'];
  check(JSON.stringify(first[names[0]]) === JSON.stringify(wanted),
        `the worker keeps ${JSON.stringify(first[names[0]])}, not ${JSON.stringify(wanted)}`);

  // The manifest as the browser reads it, and its icons as it decodes them.
  const session = await page.target().createCDPSession();
  const read = await session.send('Page.getAppManifest');
  check(read.errors.length === 0, `the manifest has errors: ${JSON.stringify(read.errors)}`);
  // The members as written (what the browser reports of the icons leaves out their purpose),
  // and as the browser took them: addresses resolved, the background colour as RGBA.
  const written = JSON.parse(read.data);
  const manifest = read.manifest;
  check(written.display === 'standalone' && written.name && manifest.startUrl === `${base}/`,
        `the manifest lacks a name or the standalone display, or starts elsewhere than ${base}/: ${read.data}`);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `the browser would not offer to install the page: ${JSON.stringify(installabilityErrors)}`);
  const purposes = new Map(written.icons.map(icon => [new URL(icon.src, read.url).href, icon.purpose || 'any']));
  const icons = manifest.icons.map(icon => ({url: icon.url, sizes: icon.sizes, purpose: purposes.get(icon.url)}));
  check(icons.length === written.icons.length,
        `the browser took ${icons.length} of the manifest's ${written.icons.length} icons: ${JSON.stringify(icons)}`);
  const background = manifest.backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
  const decoded = await decodedIcons(page, icons, background);
  for (const icon of decoded) {
    check(`${icon.width}x${icon.height}` === icon.sizes,
          `the icon ${icon.src} is ${icon.width}x${icon.height}, the manifest says ${icon.sizes}`);
  }
  const largest = Math.max(...decoded.filter(icon => icon.purpose === 'any').map(icon => icon.width));
  check(largest >= 512, `the largest ordinary icon, from which browsers make the splash screen, is ${largest} pixels`);
  const maskable = decoded.filter(icon => icon.purpose.split(' ').includes('maskable'));
  check(maskable.length === 1 && maskable[0].purpose === 'maskable',
        `not one icon of purpose "maskable" alone: ${JSON.stringify(decoded.map(icon => [icon.src, icon.purpose]))}`);
  check(maskable[0].strayOutside.length === 0 && maskable[0].drawnInside,
        `the maskable icon ${maskable[0].src} is not its picture within the safe zone on the page's colour ` +
        `(pixels outside it: ${JSON.stringify(maskable[0].strayOutside)})`);
  const installOnly = decoded.filter(icon => !wanted.includes(new URL(icon.src).pathname.slice(1)))
                             .map(icon => path.join(folder, new URL(icon.src).pathname.slice(1)));
  const gzipped = installOnly.map(file => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length);
  console.log(`figure: the icons the browser fetches only to install the app: ${installOnly.map(
      (file, i) => `${path.basename(file)} ${gzipped[i]}`).join(', ')}; ${gzipped.reduce((a, b) => a + b, 0)} bytes gzipped`);

  // Offline: the page loads from the kept files and plays, at both its addresses. The server
  // goes away too: the page's offline switch does not reach its service worker's requests.
  await page.setOfflineMode(true);
  await network.off();
  for (const address of ['', 'tirrel.html']) {
    await c.open(address);
    await sameAsLinux(`offline, at ${base}/${address}`);
  }
  await network.on();
  await page.setOfflineMode(false);

  // A new version on the server: on the next visit its files replace the kept ones, and the
  // old cache is gone.
  const marker = '<!-- a new version -->';
  for (const file of ['index.html', 'tirrel.html']) fs.appendFileSync(path.join(folder, file), marker);
  const worker = path.join(folder, 'service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const cacheName = '[^']*'/,
                                                                   "const cacheName = 'tirrel-next'"));
  await c.reload();
  await waitFor(page, async () => `the new version did not replace the kept files: ${JSON.stringify(await kept())}`,
                async () => JSON.stringify(await caches.keys()) === '["tirrel-next"]');
  for (const file of ['index.html', 'tirrel.html']) {
    const html = await page.evaluate(async file =>
      (await (await caches.open('tirrel-next')).match(file)).text(), file);
    check(html.endsWith(marker), `the new version's ${file} is not the kept one`);
  }
  await page.close();
}

async function plainHttpAddress(browser, base, expected, errors) {
  const page = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(watch);
  await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: 1});
  const address = base.replace('127.0.0.1', plainHost);
  const c = controls(page, address);
  await c.open();
  const context = await page.evaluate(() => ({
    origin: location.origin, secure: window.isSecureContext, worker: 'serviceWorker' in navigator,
  }));
  check(context.origin === address && !context.secure && !context.worker,
        `from ${address} the page should be no secure context and have no service worker: ` +
        JSON.stringify(context));
  // The page has loaded, so it would have asked for its worker by now.
  await page.waitForFunction(() => document.readyState === 'complete');
  const shown = differences(await c.screenshot(), expected.first.frame, await c.scale());
  check(shown === '', `from ${address}: the first board differs from the Linux build: ${shown}`);
  await c.click(...cellCentre(expected.first.places, 10, 10));
  const answered = differences(await c.screenshot(), expected.click.frame, await c.scale());
  check(answered === '', `from ${address}: the click on (10, 10) is not answered as on Linux: ${answered}`);
  await page.close();
}

async function main() {
  const [pageFolder, referenceProgram] = process.argv.slice(2);
  const expected = {
    first: reference(referenceProgram, ''),
    click: reference(referenceProgram, 'click 10 10\n'),
    menu: reference(referenceProgram, 'click 10 10\nmenu 2\n'),
  };
  // The app's part changes its copy of the page, and needs an origin of its own.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tirrel-page-'));
  fs.cpSync(path.resolve(pageFolder), copy, {recursive: true});
  const {server, base} = await serve({'/': path.resolve(pageFolder)});
  const copied = await serve({'/': copy});
  const port = Number(new URL(copied.base).port);
  copied.network = {
    off: () => new Promise(resolve => {
      copied.server.close(resolve);
      copied.server.closeAllConnections();
    }),
    on: () => new Promise(resolve => copied.server.listen(port, '127.0.0.1', resolve)),
  };
  const {browser, close} = await launch();
  const errors = [];
  try {
    await desktopOfRatio2(browser, base, expected, errors);
    await phoneUpright(browser, base, expected, errors);
    await asAnApp(browser, copy, copied, expected, errors);
    await plainHttpAddress(browser, base, expected, errors);
  } finally {
    await close();
    server.close();
    copied.server.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }
  check(errors.length === 0, `the browser's console has errors:\n${errors.join('\n')}`);
  console.log('ok the page on other screens, offline and from a plain http: address');
}

main().catch(error => { console.error(error.message || error); process.exit(1); });
