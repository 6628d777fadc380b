// The page as a screen reader and a keyboard player meet it, in Chromium. What assistive
// technology sees is read from the browser's own accessibility tree (the DevTools protocol's
// Accessibility.getFullAXTree); what the page must say and name comes from the Linux build,
// which publishes the same description of the game for the same moves (reference_frame).
// - The live region is in the page's own markup, before any script runs.
// - The canvas is hidden from assistive technology; the grid has one row per board row and a
//   cell per board cell, named as the game names them, its active cell the game's cursor.
// - The menu bar holds the window's menu by its exact texts; an entry chosen there gives the
//   same game as the same entry chosen on the canvas.
// - A whole game played by keyboard alone, to a five: after each key the live region says
//   what the game announced by then, and at the end the cells' names, the cursor, the frame
//   and the beep are those of the Linux build; R says the latest announcement again, L the
//   moves so far. Other keyboard scripts (the canvas's menu by F10 and Alt, the board's edges)
//   play to the same words, names and frames.
// - A screen reader's activation of a cell plays there, as a click on the canvas does.
// - axe-core, run in the page, finds nothing of serious or critical impact, with the board
//   played and with the menus open.
// - On the board, the browser's own use of a key is held back for the game's keys only.
// It prints the time from a key press to the reply, as a figure beside the page test's click.
//
// Usage: node access_test.js <page folder> <reference_frame program> <keyboard game to a five>
//                            [<other keyboard script>...]
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, watchedPage, watch, check} = require('./browser');
const {readPng, differences, reference} = require('./frames');

// A replay script's key names, as the page's keyboard events name them (puppeteer's names).
const keyNames = {
  left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', home: 'Home',
  end: 'End', return: 'Enter', space: 'Space', escape: 'Escape', f10: 'F10', alt: 'Alt',
};

// Cells a screen reader activates (a click on the grid's cell).
const activations = [[0, 19], [7, 12]];

// The `key` lines of a replay script, as [modifiers, key] in puppeteer's names.
function scriptKeys(text) {
  return [...text.matchAll(/^key\s+(\S+)/gm)].map(match => {
    const parts = match[1].toLowerCase().split('+');
    const key = keyNames[parts.pop()];
    check(key, `a key this test cannot press: ${match[1]}`);
    return [parts.map(part => ({ctrl: 'Control', control: 'Control', shift: 'Shift', alt: 'Alt'})[part]), key];
  });
}

// The accessibility tree: its nodes by id, and the nodes of a role below `from`, in order.
async function axTree(session) {
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const below = (from, role) => {
    const found = [];
    const walk = node => {
      for (const id of node.childIds || []) {
        const child = byId.get(id);
        if (!child) continue;
        if (!child.ignored && child.role && child.role.value === role) found.push(child);
        walk(child);
      }
    };
    walk(from);
    return found;
  };
  const root = nodes.find(node => !node.parentId);
  const property = (node, name) => {
    const found = (node.properties || []).find(p => p.name === name);
    return found ? found.value : undefined;
  };
  return {nodes, root, below, property, name: node => (node.name && node.name.value) || ''};
}

async function main() {
  const [pageFolder, referenceProgram, keyScript, ...otherKeyScripts] = process.argv.slice(2);
  const keyText = fs.readFileSync(keyScript, 'utf8');
  const keys = scriptKeys(keyText);
  check(keys.length > 0, `${keyScript} presses no key`);
  const others = otherKeyScripts.map(script => {
    const text = fs.readFileSync(script, 'utf8');
    return {name: path.basename(script), keys: scriptKeys(text), expected: reference(referenceProgram, text)};
  });
  const expected = {
    first: reference(referenceProgram, ''),
    game: reference(referenceProgram, keyText),
    averageTen: reference(referenceProgram, 'menu 1\nclick 4 4\nclick 5 5\n'),
    // Cells a screen reader activates play as clicks on them do: the one in a corner first,
    // then one back towards the middle.
    activated: reference(referenceProgram, activations.map(([x, y]) => `click ${x} ${y}\n`).join('')),
  };
  const places = expected.first.places;
  const html = fs.readFileSync(path.join(pageFolder, 'tirrel.html'), 'utf8');
  check(/<div id="announcements" role="status"[^>]*>/.test(html),
        'tirrel.html does not hold its live region (role="status") from the start');

  const {server, base} = await serve({'/': path.resolve(pageFolder)});
  const {browser, close} = await launch();
  const errors = [];
  const figures = [];
  try {
    const page = await watchedPage(browser, errors);
    await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(watch);
    const session = await page.target().createCDPSession();
    const open = async () => {
      await page.goto(`${base}/tirrel.html`);
      await page.waitForFunction(() => window.tirrel && window.tirrel.idleAt.length > 0 &&
                                 document.querySelector('#menubar [role=menuitem]'));
    };
    const settled = () => page.waitForFunction(
        () => window.tirrel.idleAt.some(at => at > window.tirrel.inputAt), {timeout: 10000});
    const said = () => page.$eval('#announcements', region => region.textContent.trim());
    const frame = async () => {
      const scale = await page.$eval('#screen', screen => Number(screen.dataset.scale));
      return {scale, image: readPng(await (await page.$('#screen canvas')).screenshot({type: 'png'}))};
    };
    const sameFrame = async (what, reference) => {
      const {scale, image} = await frame();
      const found = differences(image, reference.frame, scale);
      check(found === '', `${what}: the page differs from the Linux build: ${found}`);
    };
    // The grid as the tree has it: its name, each row's cells' names, the active cell's name.
    const grid = async () => {
      const tree = await axTree(session);
      const grids = tree.below(tree.root, 'grid');
      check(grids.length === 1, `the tree holds ${grids.length} grids, not one`);
      const rows = tree.below(grids[0], 'row').map(row => tree.below(row, 'gridcell').map(tree.name));
      const active = tree.property(grids[0], 'activedescendant');
      const activeId = active && active.relatedNodes && active.relatedNodes[0].backendDOMNodeId;
      const activeNode = activeId && tree.nodes.find(node => node.backendDOMNodeId === activeId);
      return {name: tree.name(grids[0]), rows, active: activeNode ? tree.name(activeNode) : null, tree};
    };
    const expectGrid = async (what, description) => {
      const shown = await grid();
      check(JSON.stringify(shown.rows) === JSON.stringify(description.cells),
            `${what}: the grid's cells are named ${JSON.stringify(shown.rows).slice(0, 400)}, ` +
            `the game's ${JSON.stringify(description.cells).slice(0, 400)}`);
      const [x, y, cursorShown] = description.cursor;
      const active = cursorShown ? description.cells[y][x] : null;
      check(shown.active === active, `${what}: the grid's active cell is "${shown.active}", not "${active}"`);
      return shown;
    };
    // What the game announced by `step` commands of its script: the latest, or nothing.
    const announcedBy = (description, step) => {
      const before = description.said.filter(([at]) => at <= step);
      return before.length > 0 ? before[before.length - 1][2] : '';
    };

    // ---- The first board ----
    await open();
    const firstTree = await grid();
    check(firstTree.tree.below(firstTree.tree.root, 'image').length === 0 &&
          firstTree.tree.nodes.every(node => !node.role || node.role.value !== 'canvas'),
          'the canvas is not hidden from assistive technology');
    check(firstTree.name === 'Board, 20 by 20', `the grid is named "${firstTree.name}"`);
    await expectGrid('the first board', expected.first.places.description);
    check(await said() === announcedBy(expected.first.places.description, 0),
          `the live region says "${await said()}" at the start`);

    // ---- The menu bar: the window's menu by its texts, worked by its keys ----
    const menuNames = async () => {
      const tree = await axTree(session);
      const bars = tree.below(tree.root, 'menubar');
      check(bars.length === 1, `the tree holds ${bars.length} menu bars, not one`);
      return tree.below(bars[0], 'menuitem').map(item =>
        `${tree.name(item)}${tree.property(item, 'expanded') ? (tree.property(item, 'expanded').value ? ' (open)' : ' (closed)') : ''}`);
    };
    const focusedName = () => page.evaluate(() => document.activeElement.textContent);
    await page.focus('#menubar [role=menuitem]');
    check(JSON.stringify(await menuNames()) === JSON.stringify(['New Game (closed)']),
          `the closed menu bar holds ${JSON.stringify(await menuNames())}`);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    const menuOpen = await menuNames();
    const wanted = ['New Game (open)', '10х10 (closed)', '20х20 (open)', 'The average opponent',
                    'The strong opponent'];
    check(JSON.stringify(menuOpen) === JSON.stringify(wanted),
          `the open menus hold ${JSON.stringify(menuOpen)}, not ${JSON.stringify(wanted)}`);
    check(await focusedName() === 'The average opponent', `the focus is on "${await focusedName()}"`);
    const menuWalk = [
      ['Escape', '20х20'], ['ArrowUp', '10х10'], ['Enter', 'The average opponent'],
      ['End', 'The strong opponent'], ['ArrowDown', 'The average opponent'], ['ArrowLeft', '10х10'],
      ['Escape', 'New Game'],
    ];
    for (const [key, focused] of menuWalk) {
      await page.keyboard.press(key);
      check(await focusedName() === focused, `after ${key} in the menus the focus is on "${await focusedName()}", not "${focused}"`);
    }
    check(JSON.stringify(await menuNames()) === JSON.stringify(['New Game (closed)']), 'Escape left a menu open');
    await axeFinds(page, 'with the menus open', async () => {
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
    });
    // "10х10", "The average opponent" chosen here, then two clicks: the game the canvas's
    // menu gives for the same entry.
    check(await focusedName() === 'The average opponent', `the focus is on "${await focusedName()}"`);
    await page.keyboard.press('Enter');
    await settled();
    check(await page.evaluate(() => document.activeElement.id) === 'board', 'a choice did not give the focus to the board');
    check(JSON.stringify(await menuNames()) === JSON.stringify(['New Game (closed)']), 'a choice left a menu open');
    const canvasBox = async () => (await page.$('#screen canvas')).boundingBox();
    for (const [x, y] of [[4, 4], [5, 5]]) {
      const box = await canvasBox();
      const scale = await page.$eval('#screen', screen => Number(screen.dataset.scale));
      await page.mouse.click(box.x + (places.client[0] + places.cell.left + (x + 0.5) * places.cell.size) * scale,
                             box.y + (places.client[1] + places.cell.top + (y + 0.5) * places.cell.size) * scale);
      await settled();
    }
    await sameFrame('"10х10", "The average opponent" from the menu bar, two clicks', expected.averageTen);
    await expectGrid('the same game', expected.averageTen.places.description);

    // ---- A whole game by keyboard alone ----
    await open();
    await page.focus('#board');
    // The board is one tab stop, and Tab leaves it: back to the menu bar and forth again.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    check(await focusedName() === 'New Game', `Shift+Tab from the board went to "${await focusedName()}"`);
    await page.keyboard.press('Tab');
    check(await page.evaluate(() => document.activeElement.id) === 'board', 'Tab from the menu bar did not reach the board');
    const game = expected.game.places.description;
    const keyReplies = [];
    // Presses `script`'s keys one by one; after each, the live region says what the game had
    // announced by then; at the end the grid and the frame are the Linux build's.
    const playKeys = async (what, script, reference) => {
      const description = reference.places.description;
      for (let step = 1; step <= script.length; step++) {
        const [modifiers, key] = script[step - 1];
        for (const modifier of modifiers) await page.keyboard.down(modifier);
        await page.keyboard.down(key);
        await settled();
        if (key === 'Enter' || key === 'Space') {
          keyReplies.push(await page.evaluate(() =>
            window.tirrel.idleAt.find(at => at > window.tirrel.keyAt) - window.tirrel.keyAt));
        }
        await page.keyboard.up(key);
        for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
        await settled();
        const now = await said();
        check(now === announcedBy(description, step),
              `${what}: after key ${step} (${key}) the live region says "${now}", not "${announcedBy(description, step)}"`);
      }
      await expectGrid(`after ${what}`, description);
      await sameFrame(`after ${what}`, reference);
    };
    await playKeys(path.basename(keyScript), keys, expected.game);
    check(game.said.some(([, kind]) => kind === 2), `${keyScript} does not play a game to its end`);
    const beeps = await page.evaluate(() => window.tirrel.beeps);
    check(beeps.length === 1 && beeps[0].frequency === 1000 && beeps[0].duration === 250,
          `the keyboard game's five played ${JSON.stringify(beeps)}`);
    await page.keyboard.press('L');
    check(await said() === game.moves, `L says "${await said()}", not "${game.moves}"`);
    await page.keyboard.press('R');
    check(await said() === announcedBy(game, keys.length), `R says "${await said()}"`);
    await page.keyboard.press('R');
    check(await said() === announcedBy(game, keys.length), 'R said twice is not said again');
    keyReplies.sort((a, b) => a - b);
    if (keyReplies.length > 0) {
      figures.push(`key to reply (Return or Space pressed to the reply painted and the program waiting again), ` +
                   `median of ${keyReplies.length}: ${keyReplies[keyReplies.length >> 1].toFixed(1)} ms`);
    }

    // The other keyboard scripts (the menu on the canvas by F10 and Alt, the board's edges and
    // corners), each on a fresh page with the focus on the board.
    for (const other of others) {
      await open();
      await page.focus('#board');
      await playKeys(other.name, other.keys, other.expected);
    }

    // Alt+Tab away and back: the Alt that went down for the switch is let go while the page has
    // no focus, which must not open the canvas's menu, so the next arrow key is the board's.
    await open();
    await page.focus('#board');
    await page.keyboard.down('Alt');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.keyboard.up('Alt');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.keyboard.press('ArrowRight');
    await settled();
    const centre = expected.first.places.description.cells[10][10];
    const afterSwitch = (await grid()).active;
    check(afterSwitch === centre,
          `after Alt+Tab away and back, an arrow key shows the cursor on "${afterSwitch}", not "${centre}"`);

    // ---- A screen reader's activation of cells, then axe-core on the board in play ----
    await open();
    const activated = expected.activated.places.description;
    for (const [x, y] of activations) {
      await page.$eval(`#cell-${x}-${y}`, cell => cell.click());
      await settled();
    }
    const afterActivation = await grid();
    check(JSON.stringify(afterActivation.rows) === JSON.stringify(activated.cells),
          `cells activated: the grid's cells are named ${JSON.stringify(afterActivation.rows).slice(0, 400)}, ` +
          `as clicked on the canvas ${JSON.stringify(activated.cells).slice(0, 400)}`);
    check(await said() === announcedBy(activated, activations.length),
          `cells activated: the live region says "${await said()}", not "${announcedBy(activated, activations.length)}"`);
    check(await page.evaluate(() => document.activeElement.id) === 'board', 'an activated cell left the focus elsewhere');
    await axeFinds(page, 'with a board in play', async () => {});

    // On the board the browser's own use of a key is held back only for the game's keys:
    // never for Tab, which leaves the board, nor for a shortcut of the browser.
    const defaults = [
      ['ArrowDown', {}, true], ['Home', {}, true], ['End', {}, true], ['Enter', {}, true],
      [' ', {}, true], ['Escape', {}, true], ['F10', {}, true], ['Alt', {altKey: true, code: 'AltLeft'}, true],
      ['Home', {ctrlKey: true}, true], ['End', {ctrlKey: true}, true],
      ['Tab', {}, false], ['Tab', {shiftKey: true}, false], ['r', {ctrlKey: true}, false],
      ['ArrowLeft', {altKey: true}, false], ['PageDown', {}, false], ['F5', {}, false],
      ['l', {}, false], ['F10', {shiftKey: true}, false],
    ];
    const held = await page.$eval('#board', (board, cases) => cases.map(([key, modifiers]) => {
      const down = new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true, ...modifiers});
      board.dispatchEvent(down);
      board.dispatchEvent(new KeyboardEvent('keyup', {key, bubbles: true, cancelable: true}));
      return down.defaultPrevented;
    }), defaults);
    defaults.forEach(([key, modifiers, prevented], at) => {
      check(held[at] === prevented, `${JSON.stringify(modifiers)} ${key} on the board: the browser's default ` +
                                    `${held[at] ? 'held back' : 'kept'}`);
    });
  } finally {
    await close();
    server.close();
  }
  check(errors.length === 0, `the browser's console has errors:\n${errors.join('\n')}`);
  for (const line of figures) console.log(`figure: ${line}`);
  console.log('ok the page for screen readers and the keyboard');
}

// axe-core in the page, after `prepare`: nothing of serious or critical impact.
async function axeFinds(page, what, prepare) {
  await prepare();
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  }
  const found = await page.evaluate(async () => {
    const results = await window.axe.run(document, {resultTypes: ['violations']});
    return results.violations.filter(v => v.impact === 'serious' || v.impact === 'critical')
        .map(v => `${v.id} (${v.impact}): ${v.help}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
  });
  check(found.length === 0, `axe-core ${what}: ${found.join('; ')}`);
}

main().catch(error => { console.error(error.message || error); process.exit(1); });
