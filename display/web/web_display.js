// The page side of the web display backend (web_display.cpp), run before the program starts:
// the #screen element that holds the windows' canvases, the queue of mouse events the program
// takes when it looks for input, the Web Audio beep, and `window.tirrel`, what the page's tests
// read: the beeps asked for and when the program went idle.
(function () {
  const screen = document.getElementById('screen') || document.body;
  const hooks = window.tirrel = {
    beeps: [],          // {frequency, duration} of every Beep, oldest first
    presents: 0,        // rectangles copied to canvases
    idleAt: [],         // performance.now() of each time the program began to wait for input
    downAt: 0,          // event time of the latest button press queued
    inputAt: 0,         // event time of the latest button event queued
  };
  let audio = null;
  const web = Module.tirrelWeb = {
    screen: screen,
    canvases: new Map(),
    queue: [],
    wake: null,
    waiting: false,
    presented: function () { hooks.presents++; },
    beep: function (frequency, duration) {
      hooks.beeps.push({frequency: frequency, duration: duration});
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
  };
  web.noteWait = () => hooks.idleAt.push(performance.now());

  // kind: 0 move, 1 button down, 2 button up; the point is in the canvas's pixels, or in the
  // screen element's for a point off every canvas (window 0). The page may show the screen
  // enlarged or reduced (its data-scale): points come back to the program's own pixels.
  function queue(kind, event) {
    const canvas = event.target instanceof HTMLCanvasElement && event.target.dataset.window
        ? event.target : null;
    const box = (canvas || screen).getBoundingClientRect();
    const scale = canvas && box.width > 0 ? box.width / canvas.width : Number(screen.dataset.scale) || 1;
    const x = Math.floor((event.clientX - box.left) / scale);
    const y = Math.floor((event.clientY - box.top) / scale);
    const id = canvas ? Number(canvas.dataset.window) : 0;
    const last = web.queue[web.queue.length - 1];
    if (kind === 0 && last && last[0] === 0) web.queue.pop(); // moves coalesce
    web.queue.push([kind, id, x, y, event.button]);
    if (kind === 1) hooks.downAt = event.timeStamp;
    if (kind !== 0) hooks.inputAt = event.timeStamp;
    if (web.wake) {
      const wake = web.wake;
      web.wake = null;
      wake();
    }
  }
  document.addEventListener('mousemove', e => queue(0, e));
  document.addEventListener('mousedown', e => { if (e.target instanceof HTMLCanvasElement) e.preventDefault(); queue(1, e); });
  document.addEventListener('mouseup', e => queue(2, e));
  document.addEventListener('contextmenu', e => { if (e.target instanceof HTMLCanvasElement) e.preventDefault(); });
})();
