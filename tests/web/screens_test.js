// The game's page on other screens and offline, in Chromium:
// - a desktop of device-pixel ratio 2: the board shown at the whole scale that fits, every
//   pixel of the game a sharp square of device pixels;
// - a phone held upright (390 x 844, touch, ratio 2): the whole board visible without
//   scrolling, no pixel blended across an edge, a tap on a cell answered at that cell, "New
//   Game", "10х10", "The strong opponent" chosen by taps, and the page never scrolled or zoomed;
// - offline: after one visit the manifest is accepted, its icons load and the browser would
//   offer to install the page; the page reloads with the network gone and answers a click; a
//   new version of the files replaces the kept ones on the next visit;
// - from a plain http: address that is not local (a made-up host name the browser takes for
//   127.0.0.1): no secure context, so no service worker, and the page plays all the same.
// What the page must show comes from the Linux build (reference_frame, headless display).
//
// Usage: node screens_test.js <page folder> <reference_frame program>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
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
    open: async () => {
      await page.goto(`${base}/tirrel.html`);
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

async function offline(browser, folder, base, expected, errors) {
  const page = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(watch);
  await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: 1});
  const c = controls(page, base);
  await c.open();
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
  const wanted = ['icon-192.png', 'manifest.json', 'tirrel.html', 'tirrel.js', 'tirrel.wasm'];
  check(JSON.stringify(first[names[0]]) === JSON.stringify(wanted),
        `the worker keeps ${JSON.stringify(first[names[0]])}, not ${JSON.stringify(wanted)}`);

  // The manifest as the browser reads it, and its icons.
  const session = await page.target().createCDPSession();
  const manifest = await session.send('Page.getAppManifest');
  check(manifest.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  const parsed = JSON.parse(manifest.data);
  check(parsed.display === 'standalone' && parsed.name && parsed.icons.length > 0,
        `the manifest lacks a name, icons or the standalone display: ${manifest.data}`);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `the browser would not offer to install the page: ${JSON.stringify(installabilityErrors)}`);
  for (const icon of parsed.icons) {
    const size = await page.evaluate(async src => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, icon.src);
    check(size === icon.sizes, `the icon ${icon.src} is ${size}, the manifest says ${icon.sizes}`);
  }

  // Offline: the page reloads from the kept files and plays.
  await page.setOfflineMode(true);
  await c.reload();
  const shown = differences(await c.screenshot(), expected.first.frame, await c.scale());
  check(shown === '', `offline: the first board differs from the Linux build: ${shown}`);
  await c.click(...cellCentre(expected.first.places, 10, 10));
  const answered = differences(await c.screenshot(), expected.click.frame, await c.scale());
  check(answered === '', `offline: the click on (10, 10) is not answered as on Linux: ${answered}`);
  await page.setOfflineMode(false);

  // A new version on the server: on the next visit its files replace the kept ones, and the
  // old cache is gone.
  const marker = '<!-- a new version -->';
  fs.appendFileSync(path.join(folder, 'tirrel.html'), marker);
  const worker = path.join(folder, 'service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const cacheName = '[^']*'/,
                                                                   "const cacheName = 'tirrel-next'"));
  await c.reload();
  await waitFor(page, async () => `the new version did not replace the kept files: ${JSON.stringify(await kept())}`,
                async () => JSON.stringify(await caches.keys()) === '["tirrel-next"]');
  const html = await page.evaluate(async () =>
    (await (await caches.open('tirrel-next')).match('tirrel.html')).text());
  check(html.endsWith(marker), 'the new version\'s page is not the kept one');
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
  // The offline part changes its copy of the page, and needs an origin of its own.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tirrel-page-'));
  fs.cpSync(path.resolve(pageFolder), copy, {recursive: true});
  const {server, base} = await serve({'/': path.resolve(pageFolder)});
  const copied = await serve({'/': copy});
  const {browser, close} = await launch();
  const errors = [];
  try {
    await desktopOfRatio2(browser, base, expected, errors);
    await phoneUpright(browser, base, expected, errors);
    await offline(browser, copy, copied.base, expected, errors);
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
