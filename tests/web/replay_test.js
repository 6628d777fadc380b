// The replay scripts that both desktop builds must agree on, played by the replay program
// built for the browser: each script is the program's standard input in a fresh page, and
// its standard output must equal the script's .expected file byte for byte.
// Usage: node replay_test.js <replay page folder> <script.replay>...
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, watchedPage, check} = require('./browser');

async function main() {
  const [folder, ...scripts] = process.argv.slice(2);
  const {server, base} = await serve({'/replay/': path.resolve(folder), '/test/': __dirname});
  const {browser, close} = await launch();
  let failed = 0;
  try {
    for (const script of scripts) {
      const errors = [];
      const page = await watchedPage(browser, errors);
      await page.goto(`${base}/test/replay.html`);
      const output = await page.evaluate(text => window.replay(text), fs.readFileSync(script, 'utf8'));
      const expected = fs.readFileSync(script.replace(/\.replay$/, '.expected'), 'utf8');
      const name = path.basename(script);
      if (output !== expected || errors.length > 0) {
        failed++;
        console.log(`FAIL ${name}\n--- expected\n${expected}--- browser\n${output}${errors.join('\n')}`);
      } else {
        console.log(`ok ${name}`);
      }
      await page.close();
    }
  } finally {
    await close();
    server.close();
  }
  check(failed === 0, `${failed} script(s) differ`);
}

main().catch(error => { console.error(error.message || error); process.exit(1); });
