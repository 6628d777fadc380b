// The page side of the web display backend (web_display.cpp), run before the program starts:
// the #screen element that holds the windows' canvases, the queue of mouse events the program
// takes when it looks for input, the sleep of a program waiting for input, and the Web Audio
// beep. Module.tirrelWeb is what the backend's calls into the page share.
(function () {
  const screen = document.getElementById('screen') || document.body;
  let audio = null;
  const web = Module.tirrelWeb = {
    screen: screen,
    canvases: new Map(),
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
  };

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
