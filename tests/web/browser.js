// What the browser tests share: a tiny static server on 127.0.0.1 and Debian's Chromium,
// headless, in a profile of its own, driven by puppeteer-core (no browser is downloaded).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
               '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png'};

// Serves the files of `folders` ({url prefix: folder}) and nothing else, a folder's address
// with its index.html as web servers do; resolves to the server's base URL.
function serve(folders) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname.endsWith('/')) url.pathname += 'index.html';
    for (const [prefix, folder] of Object.entries(folders)) {
      if (!url.pathname.startsWith(prefix)) continue;
      const file = path.join(folder, path.normalize(url.pathname.slice(prefix.length)));
      if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) break;
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-store'});
      fs.createReadStream(file).pipe(response);
      return;
    }
    response.writeHead(404);
    response.end();
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () =>
    resolve({server, base: `http://127.0.0.1:${server.address().port}`})));
}

// A made-up host name that the browser takes for 127.0.0.1 (and no other program does): a page
// served from it has a plain http: address that is not local, so the browser does not count
// it as a secure context.
const plainHost = 'tirrel.test';

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tirrel-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.TIRREL_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required',
           `--host-resolver-rules=MAP ${plainHost} 127.0.0.1`],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// A new page whose console errors and uncaught exceptions are collected in `errors`.
async function watchedPage(browser, errors) {
  const page = await browser.newPage();
  page.on('console', message => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', error => errors.push(String(error)));
  page.on('requestfailed', request => errors.push(`request failed: ${request.url()}`));
  return page;
}

// Run in the page before its own script (page.evaluateOnNewDocument): window.tirrel records the
// tones the page plays (from its Web Audio calls), when the program began each wait for input
// (the page side's sleep), and the event times of the latest button press, key press and
// button or key event.
function watch() {
  const watched = window.tirrel = {beeps: [], idleAt: [], downAt: 0, keyAt: 0, inputAt: 0};
  document.addEventListener('mousedown', event => {
    watched.downAt = event.timeStamp;
    watched.inputAt = event.timeStamp;
  }, true);
  document.addEventListener('mouseup', event => { watched.inputAt = event.timeStamp; }, true);
  document.addEventListener('keydown', event => {
    watched.keyAt = event.timeStamp;
    watched.inputAt = event.timeStamp;
  }, true);
  document.addEventListener('keyup', event => { watched.inputAt = event.timeStamp; }, true);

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

function check(condition, what) {
  if (!condition) throw new Error(what);
}

module.exports = {serve, launch, watchedPage, watch, check, plainHost};
