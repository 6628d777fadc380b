// The replay scripts that both desktop builds must agree on, played by the replay program
// built for the browser: each script is the program's standard input in a fresh page, and
// its standard output must equal the script's .expected file byte for byte. A script the
// program must refuse has its standard error beside it (.errors) and ends with exit code 2;
// any other writes nothing there.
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
      const ran = await page.evaluate(text => window.replay(text), fs.readFileSync(script, 'utf8'));
      const expected = fs.readFileSync(script.replace(/\.replay$/, '.expected'), 'utf8');
      const errorsFile = script.replace(/\.replay$/, '.errors');
      const refused = fs.existsSync(errorsFile);
      const expectedErrors = refused ? fs.readFileSync(errorsFile, 'utf8') : '';
      const name = path.basename(script);
      if (ran.output !== expected || ran.errors !== expectedErrors || (ran.code === 2) !== refused ||
          errors.length > 0) {
        failed++;
        console.log(`FAIL ${name} (exit code ${ran.code})\n--- expected\n${expected}--- browser\n${ran.output}` +
                    `--- expected standard error\n${expectedErrors}--- browser's\n${ran.errors}${errors.join('\n')}`);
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
