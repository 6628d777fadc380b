// The page's accessible side (the page side of game/window/page_description.cpp), run before
// the program starts. The canvas is the picture and hidden from assistive technology; beside
// it, visually hidden, tirrel.html holds what a screen reader reads and works:
//   #board          a grid (the WAI-ARIA grid pattern): one tab stop, its rows from the top,
//                   each cell named by the game ("f6, O, the computer's last move"), the
//                   game's board cursor, once shown, as its active cell
//                   (aria-activedescendant). Its keys go to the program (data-game-keys), whose
//                   cursor is the one truth: the grid follows what the game publishes and
//                   never moves by itself; a cell activated by a screen reader is played
//                   through the program's keys.
//   #announcements  a polite live region that says what the game announces.
//   #menubar        the game window's own menu as a menu bar, read from the program once it
//                   runs; a choice there reaches the program as the same command the canvas's
//                   menu gives.
// Two keys of the page's own, while the focus is on the game: R says the game's latest
// announcement again (the last move pair, or how the game ended or began), L reads the moves
// so far. Screen readers leave single letters to the page in a grid (focus mode), and neither
// letter is a key of the board, of the game's menus or, alone, of the browser.
(function () {
  const board = document.getElementById('board');
  const status = document.getElementById('announcements');
  const menubar = document.getElementById('menubar');
  let cells = []; // [y][x]
  let latest = ''; // the game's latest announcement
  let moves = ''; // the game's moves so far, in words
  let cursor = {x: 0, y: 0, shown: false}; // the game's board cursor

  // The live region says `text`; said again, it changes by an unseen space so that it is
  // announced again.
  function say(text) {
    if (text) status.textContent = status.textContent === text ? text + '\u00a0' : text;
  }
  const cellId = (x, y) => `cell-${x}-${y}`;

  Module.tirrelPage = {
    newBoard: function (columns, rows) {
      const grid = document.createDocumentFragment();
      cells = [];
      for (let y = 0; y < rows; y++) {
        const row = document.createElement('div');
        row.setAttribute('role', 'row');
        const line = [];
        for (let x = 0; x < columns; x++) {
          const cell = document.createElement('div');
          cell.setAttribute('role', 'gridcell');
          cell.id = cellId(x, y);
          row.appendChild(cell);
          line.push(cell);
        }
        grid.appendChild(row);
        cells.push(line);
      }
      board.replaceChildren(grid);
      board.setAttribute('aria-label', `Board, ${columns} by ${rows}`);
    },
    cellChanged: function (x, y, content, lastMove, inFive, name) {
      const cell = cells[y] && cells[y][x];
      if (cell) cell.textContent = name;
    },
    // A hidden cursor is no active cell: the first board key, which shows it, then names it.
    cursorChanged: function (x, y, shown) {
      cursor = {x, y, shown};
      if (shown && cells[y] && cells[y][x]) board.setAttribute('aria-activedescendant', cellId(x, y));
      else board.removeAttribute('aria-activedescendant');
    },
    announce: function (kind, text) {
      latest = text;
      say(text);
    },
    movesChanged: function (text) {
      moves = text;
    },
    menuItem: addMenuItem,
  };

  // Keys on the game: those the display backend hands the program.
  document.addEventListener('keydown', event => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat || !Module.tirrelWeb.onGame(event.target)) return;
    // The letter of the layout or, where the layout gives none, of the key's place.
    const place = /^Key([A-Z])$/.exec(event.code);
    const letter = /^[a-z]$/i.test(event.key) ? event.key.toLowerCase() : place ? place[1].toLowerCase() : '';
    if (letter === 'r') say(latest);
    else if (letter === 'l') say(moves);
  });

  // A screen reader's activation of a cell (a click on it, which is how a touch screen's
  // reader plays too) plays there as the keys would: the board cursor is shown if need be,
  // moved to the cell by arrows and Return pressed, so that the program's own keys make the
  // move.
  board.addEventListener('click', event => {
    const cell = event.target.closest('[role=gridcell]');
    const web = Module.tirrelWeb;
    if (!cell) return;
    const [, x, y] = cell.id.split('-').map(Number);
    if (!cursor.shown) web.press('ArrowRight');
    for (let at = cursor.x; at !== x; at += Math.sign(x - at)) web.press(x > at ? 'ArrowRight' : 'ArrowLeft');
    for (let at = cursor.y; at !== y; at += Math.sign(y - at)) web.press(y > at ? 'ArrowDown' : 'ArrowUp');
    web.press('Enter');
    board.focus();
  });

  // ---- The menu bar ----
  // Built from the window's menu in a walk that gives each sub-menu's items right after its
  // own item (page_description.cpp): `lists[depth]` is where items of that depth go.
  const lists = [menubar];
  function addMenuItem(depth, text, identifier) {
    const list = lists[depth];
    if (!list) return;
    const holder = document.createElement('li');
    holder.setAttribute('role', 'none');
    const item = document.createElement('span');
    item.setAttribute('role', 'menuitem');
    item.textContent = text;
    item.tabIndex = depth === 0 && !menubar.querySelector('[role=menuitem]') ? 0 : -1;
    holder.appendChild(item);
    if (identifier) {
      item.dataset.command = identifier;
    } else {
      item.setAttribute('aria-haspopup', 'menu');
      item.setAttribute('aria-expanded', 'false');
      const menu = document.createElement('ul');
      menu.setAttribute('role', 'menu');
      menu.setAttribute('aria-label', text);
      menu.hidden = true;
      holder.appendChild(menu);
      lists[depth + 1] = menu;
      lists.length = depth + 2;
    }
    list.appendChild(holder);
  }
  // The window's menu is asked for once the program waits for its first input: by then it
  // is built.
  Module.postRun = [].concat(Module.postRun || [], () => Module._tirrel_page_menu());

  const itemsOf = list => [...list.children].map(holder => holder.firstElementChild);
  const listOf = item => item.parentElement.parentElement;
  const subMenuOf = item => item.getAttribute('aria-haspopup') ? item.nextElementSibling : null;
  const ownerOf = list => list === menubar ? null : list.previousElementSibling;

  function open(item) {
    const menu = subMenuOf(item);
    if (!menu) return null;
    menu.hidden = false;
    item.setAttribute('aria-expanded', 'true');
    return menu;
  }
  function close(item) {
    const menu = subMenuOf(item);
    if (!menu) return;
    for (const inner of itemsOf(menu)) close(inner);
    menu.hidden = true;
    item.setAttribute('aria-expanded', 'false');
  }
  function closeAll() {
    for (const item of itemsOf(menubar)) close(item);
  }
  // Focus on `item`; on the bar it becomes the bar's one tab stop.
  function focus(item) {
    if (listOf(item) === menubar) {
      for (const other of itemsOf(menubar)) other.tabIndex = other === item ? 0 : -1;
    }
    item.focus();
  }
  function step(item, by) {
    const items = itemsOf(listOf(item));
    return items[(items.indexOf(item) + by + items.length) % items.length];
  }
  // The bar item `by` steps from the one whose menu holds `item`, its menu opened.
  function nextOnBar(item, by) {
    let top = item;
    while (listOf(top) !== menubar) top = ownerOf(listOf(top));
    closeAll();
    const next = step(top, by);
    const menu = open(next);
    focus(menu ? itemsOf(menu)[0] : next);
  }
  function choose(item) {
    closeAll();
    Module.tirrelWeb.command(Number(item.dataset.command));
    board.focus();
  }
  // What `key` does on `item`, the WAI-ARIA menu bar's keys; false for a key it leaves alone.
  function menuKey(item, key) {
    const list = listOf(item);
    const onBar = list === menubar;
    const items = itemsOf(list);
    switch (key) {
    case 'Enter':
    case ' ':
      if (subMenuOf(item)) focus(itemsOf(open(item))[0]);
      else choose(item);
      return true;
    case 'ArrowDown':
    case 'ArrowUp':
      if (onBar) {
        const menu = open(item);
        if (menu) focus(itemsOf(menu).at(key === 'ArrowDown' ? 0 : -1));
      } else {
        focus(step(item, key === 'ArrowDown' ? 1 : -1));
      }
      return true;
    case 'Home':
    case 'End':
      focus(items.at(key === 'Home' ? 0 : -1));
      return true;
    case 'ArrowRight':
      if (onBar) focus(step(item, 1));
      else if (subMenuOf(item)) focus(itemsOf(open(item))[0]);
      else nextOnBar(item, 1);
      return true;
    case 'ArrowLeft':
      if (onBar) focus(step(item, -1));
      else if (listOf(ownerOf(list)) !== menubar) { close(ownerOf(list)); focus(ownerOf(list)); }
      else nextOnBar(item, -1);
      return true;
    case 'Escape':
      if (!onBar) { close(ownerOf(list)); focus(ownerOf(list)); }
      else closeAll();
      return true;
    case 'Tab':
      closeAll();
      return false;
    default:
      return false;
    }
  }
  menubar.addEventListener('keydown', event => {
    const item = event.target.closest('[role=menuitem]');
    if (!item || event.ctrlKey || event.altKey || event.metaKey) return;
    if (menuKey(item, event.key)) event.preventDefault();
  });
  // A screen reader's activation (or a click): an item with a menu opens or closes it, an
  // entry is chosen.
  menubar.addEventListener('click', event => {
    const item = event.target.closest('[role=menuitem]');
    if (!item) return;
    event.preventDefault();
    if (!subMenuOf(item)) choose(item);
    else if (item.getAttribute('aria-expanded') === 'true') close(item);
    else focus(itemsOf(open(item))[0]);
  });
  // Focus gone from the menus closes them.
  menubar.addEventListener('focusout', event => {
    if (!(event.relatedTarget instanceof Node) || !menubar.contains(event.relatedTarget)) closeAll();
  });
})();
