// The page side of the web display backend (web_display.cpp), run before the program starts:
// the #screen element that holds the windows' canvases, the queue of input events the program
// takes when it looks for input, the sleep of a program waiting for input, and the Web Audio
// beep. Module.tirrelWeb is what the backend's calls into the page share, and what the page's
// other scripts use to hand the program a menu command (command) or a key (press), and to
// tell whether keys go to it (onGame).
(function () {
  const screen = document.getElementById('screen') || document.body;
  let audio = null;
  const web = Module.tirrelWeb = {
    screen: screen,
    canvases: new Map(),
    keys: new Map(), // a DOM key name to its display key, as the backend names them
    queue: [],
    wake: null,
    // The program waits for input with nothing queued: resolves when an event is queued.
    sleep: () => new Promise(resolve => { web.wake = resolve; }),
    beep: function (frequency, duration) {
      try {
        audio = audio || new AudioContext();
        const oscillator = audio.createOscillator();
        oscillator.frequency.value = frequency;
        oscillator.connect(audio.destination);
        oscillator.start();
        oscillator.stop(audio.currentTime + duration / 1000);
      } catch (error) {
        // No sound on this page: the tone is skipped, its length is still waited.
      }
    },
    // The entry `identifier` of the game window's menu, chosen by another way than the menu
    // drawn on the canvas: the program gets it, in turn with the input before it, as if chosen
    // there.
    command: function (identifier) {
      push([5, gameWindow(), identifier, 0, 0, 0]);
    },
    // Whether a key event at `target` goes to the program: the focus is on the game.
    onGame: onGame,
    // A key pressed and let go on the game, by its DOM name ('ArrowRight', 'Enter'), without
    // modifiers: for the page's other scripts, which work the game by its own keys.
    press: function (name) {
      const code = web.keys.get(name);
      if (!code) return;
      push([3, gameWindow(), code, 0, 0, 0]);
      push([4, gameWindow(), code, 0, 0, 0]);
    },
  };

  // The game's window: the first one made. Keys and commands belong to it.
  function gameWindow() {
    const first = web.canvases.keys().next();
    return first.done ? 0 : first.value;
  }

  // Queued events are [kind, window id, ...what the kind carries] (web_display.cpp's report).
  function push(fields) {
    web.queue.push(fields);
    if (web.wake) {
      const wake = web.wake;
      web.wake = null;
      wake();
    }
  }

  // Mouse kinds: 0 move, 1 button down, 2 button up; the point is in the canvas's pixels, or
  // in the screen element's for a point off every canvas (window 0). The page may show the
  // screen enlarged or reduced (its data-scale): points come back to the program's own pixels.
  // Presses on the page's other elements (its accessible board and menu, which a screen
  // reader may click) are no presses on the screen: they belong to those elements.
  function offScreen(event) {
    const target = event.target;
    return target instanceof Element && target !== document.documentElement &&
        target !== document.body && target !== screen && !screen.contains(target);
  }
  function queue(kind, event) {
    if (offScreen(event)) return;
    const canvas = event.target instanceof HTMLCanvasElement && event.target.dataset.window
        ? event.target : null;
    const box = (canvas || screen).getBoundingClientRect();
    const scale = canvas && box.width > 0 ? box.width / canvas.width : Number(screen.dataset.scale) || 1;
    const x = Math.floor((event.clientX - box.left) / scale);
    const y = Math.floor((event.clientY - box.top) / scale);
    const id = canvas ? Number(canvas.dataset.window) : 0;
    const last = web.queue[web.queue.length - 1];
    if (kind === 0 && last && last[0] === 0) web.queue.pop(); // moves coalesce
    push([kind, id, x, y, event.button, 0]);
  }
  document.addEventListener('mousemove', e => queue(0, e));
  document.addEventListener('mousedown', e => { if (e.target instanceof HTMLCanvasElement) e.preventDefault(); queue(1, e); });
  document.addEventListener('mouseup', e => queue(2, e));
  document.addEventListener('contextmenu', e => { if (e.target instanceof HTMLCanvasElement) e.preventDefault(); });

  // Keys go to the program while the page's focus is on the game: on nothing in particular
  // (the page itself), on a canvas, or on an element that stands for the game's window and
  // says so (data-game-keys: the accessible board). Elsewhere (the accessible menu) they
  // belong to that element.
  function onGame(target) {
    return !(target instanceof Element) || target === document.documentElement ||
        target === document.body || screen.contains(target) || target.hasAttribute('data-game-keys');
  }
  // A key's display key: a named key by its code (left and right modifiers, the keypad's
  // Return) or its name, a letter or digit as its upper-case character (of the layout's
  // character or, where the layout gives none, of the key's place: KeyA, Digit1); none for
  // the keypad's digits and anything else, as on the desktop.
  function displayKey(event) {
    const named = web.keys.get(event.code) || web.keys.get(event.key);
    if (named) return named;
    if (event.code.startsWith('Numpad')) return 0;
    if (/^[a-z0-9]$/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
    const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
    return place ? (place[1] || place[2]).charCodeAt(0) : 0;
  }
  // Keys whose browser default (scrolling the page, the browser's own menu on Alt or F10)
  // would take them from the game's window and its menus, which use them: those alone, Alt
  // alone, Ctrl+Home and Ctrl+End. Never Tab, which leaves the game, nor any other key with a
  // modifier, among them every shortcut of the browser.
  const gameKeys = new Set(['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'Home', 'End',
                            'Enter', ' ', 'Escape', 'F10']);
  function keepsDefault(event) {
    if (event.key === 'Alt') return event.ctrlKey || event.shiftKey || event.metaKey;
    if (event.metaKey || event.altKey || event.shiftKey) return true;
    if (event.ctrlKey) return event.key !== 'Home' && event.key !== 'End';
    return !gameKeys.has(event.key);
  }
  // A key the program saw go down also goes up for it where the focus has gone meanwhile
  // (Shift+Tab leaves the board with Shift held), and every key it holds goes up when the
  // page loses the focus, as the desktop's backend lets them go when its window does. The
  // page's focus is the window's, as the desktop's keyboard focus is: losing it (Alt+Tab,
  // another window clicked) ends the program's keys and menus there, so that an Alt that
  // went down for the switch never opens the menu when it is let go.
  const held = new Set();
  function key(kind, event) {
    const code = displayKey(event);
    if (code === 0 || event.isComposing || !(onGame(event.target) || (kind === 4 && held.has(code)))) return;
    if (!keepsDefault(event)) event.preventDefault();
    if (kind === 3) held.add(code);
    else held.delete(code);
    push([kind, gameWindow(), code, event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0]);
  }
  document.addEventListener('keydown', e => key(3, e));
  document.addEventListener('keyup', e => key(4, e));
  window.addEventListener('blur', () => {
    for (const code of held) push([4, gameWindow(), code, 0, 0, 0]);
    held.clear();
    push([7, gameWindow(), 0, 0, 0, 0]);
  });
  window.addEventListener('focus', () => push([6, gameWindow(), 0, 0, 0, 0]));
})();
