// The page's side of the browser build: the canvas (the module draws the 3D view on it
// through WebGL 2 with the interface's glyphs drawn here, or, where the browser gives no
// WebGL 2, the game's draw list on a 2D context), the keys, mouse and touches passed to the
// module, the mouse held by the canvas (Pointer Lock) while playing, the tab's visibility, and the address's
// query (?run=FILE&run=FILE&prefs=PATH, ?play=FILE, ?bench=CHAPTER.LEVEL&frames=N) passed as the
// module's arguments (app/web/WebMain.cpp says what they do). The store is web/store.js.
//
// On a phone held upright the menus are drawn upright, in their portrait layouts (the module
// says whether the screen has one, engine/ui/Layout.h); a level, which wants the phone
// sideways, is drawn as the landscape picture turned a quarter so that every control keeps
// its size, and a line asks to turn the phone. The first tap asks for the full screen, and a
// landscape lock where the browser grants it.
"use strict";

(function () {
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  // The 2D context only for the map without WebGL 2: a canvas keeps the first kind it gives.
  let ctx = null;
  const query = new URLSearchParams(window.location.search);
  const args = [];
  for (const file of query.getAll("run")) args.push("run", file);
  for (const name of ["prefs", "play", "bench", "frames"])
    if (query.has(name)) args.push(name, query.get(name));
  const playing = !args.length;
  // A test's script on the live game (?play=FILE) takes the keys and touches as play does.
  const live = playing || query.has("play");
  const STORE = "/pursuit/prefs.db"; // the player's store (WebMain.cpp)
  const coarse = window.matchMedia("(pointer: coarse)").matches;
  const hint = document.getElementById("turn");
  // A phone held upright shows a screen without an upright layout as the landscape picture
  // turned clockwise: the game's (x, y) is the screen's (width - y, x).
  let turned = false;
  let uprightScreen = false; // the screen shown has an upright layout (the module says)
  let hintTimer = 0;
  const HINT_MS = 6000;
  // The line asking to turn the phone: for a while once the picture is turned (a level held
  // upright), and at the start of each level played upright.
  const askToTurn = () => {
    if (!hint) return;
    hint.style.display = turned ? "block" : "none";
    window.clearTimeout(hintTimer);
    if (turned) hintTimer = window.setTimeout(() => (hint.style.display = "none"), HINT_MS);
  };
  const orient = () => {
    const turn = coarse && window.innerHeight > window.innerWidth && !uprightScreen;
    if (turn === turned) return;
    turned = turn;
    canvas.classList.toggle("turned", turned);
    document.body.classList.toggle("turned", turned);
    askToTurn();
  };
  orient();
  // The backing store's pixels per CSS pixel: at most 2, since at 3 the canvas's fill work
  // grows by 2.25 and a slow phone misses frames for an edge sharper than it can show; and
  // lower still, half a step at a time down to 1, while more than one frame in 20 comes late
  // (?bench=...&ratio=N fixes it at N, to measure what the cap saves).
  const fixedRatio = query.has("bench") && query.has("ratio");
  let maxRatio = fixedRatio ? Number(query.get("ratio")) : 2;
  const WINDOW = 120; // frames judged together
  let judged = 0;
  let late = 0;
  let lastFrame = 0;
  const pace = () => {
    const now = performance.now();
    const gap = now - lastFrame;
    lastFrame = now;
    if (fixedRatio || maxRatio <= 1 || gap > 250) return; // a stall or a hidden tab is no pace
    judged += 1;
    late += gap > 25 ? 1 : 0; // a frame of 16.7 ms missed
    if (judged < WINDOW) return;
    if (late * 20 > judged && (window.devicePixelRatio || 1) > 1) {
      maxRatio = Math.max(1, maxRatio - 0.5);
      console.log("pursuit-web: frames late, the canvas at " + maxRatio + " pixels a CSS pixel");
    }
    judged = late = 0;
  };
  // The benchmark's animation frames, as the browser paced them: how long each one waited.
  const frameGaps = [];
  if (query.has("bench")) {
    let last = 0;
    const tick = (t) => {
      if (last) frameGaps.push(t - last);
      last = t;
      window.requestAnimationFrame(tick);
    };
    window.requestAnimationFrame(tick);
  }

  // The context's state is set only where it changes: parsing a colour or a font on every
  // call costs more than the drawing.
  const colours = new Map();
  const colour = (r, g, b, a) => {
    const key = ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
    let text = colours.get(key);
    if (text === undefined) {
      text = "rgba(" + r + "," + g + "," + b + "," + a / 255 + ")";
      colours.set(key, text);
    }
    return text;
  };
  let fill = "";
  let stroke = "";
  let font = "";
  let align = "";
  let dashed = false;
  let ratio = 1;
  const fillWith = (r, g, b, a) => {
    const c = colour(r, g, b, a);
    if (c !== fill) ctx.fillStyle = fill = c;
  };
  const strokeWith = (r, g, b, a) => {
    const c = colour(r, g, b, a);
    if (c !== stroke) ctx.strokeStyle = stroke = c;
  };
  const dash = (on) => {
    if (on !== dashed) ctx.setLineDash((dashed = on) ? [2, 4] : []);
  };
  let cssWidth = 0;
  let cssHeight = 0;

  // The draw list's backend, in CSS pixels; the canvas holds device pixels.
  const canvas2d = {
    begin() {
      orient();
      pace();
      ratio = Math.min(window.devicePixelRatio || 1, maxRatio);
      cssWidth = Math.max(1, turned ? window.innerHeight : window.innerWidth);
      cssHeight = Math.max(1, turned ? window.innerWidth : window.innerHeight);
      if (turned) {
        canvas.style.width = cssWidth + "px";
        canvas.style.height = cssHeight + "px";
      } else if (canvas.style.width) {
        canvas.style.width = canvas.style.height = "";
      }
      const w = Math.round(cssWidth * ratio);
      const h = Math.round(cssHeight * ratio);
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w; // which resets the context's state
        canvas.height = h;
      }
      if (!ctx) return; // the module draws through WebGL
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.lineWidth = 1;
      ctx.textBaseline = "middle";
      ctx.setLineDash([]);
      fill = stroke = font = align = "";
      dashed = false;
      ctx.fillStyle = ctx.strokeStyle = "#000";
    },
    width() { return cssWidth || window.innerWidth; },
    height() { return cssHeight || window.innerHeight; },
    rect(x, y, w, h, degrees, r, g, b, a, filled) {
      if (filled) fillWith(r, g, b, a);
      else { strokeWith(r, g, b, a); dash(false); }
      if (degrees) {
        const t = (degrees * Math.PI) / 180;
        const c = Math.cos(t) * ratio;
        const s = Math.sin(t) * ratio;
        ctx.setTransform(c, s, -s, c, x * ratio, y * ratio);
        if (filled) ctx.fillRect(-w / 2, -h / 2, w, h);
        else ctx.strokeRect(-w / 2, -h / 2, w, h);
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      } else if (filled) {
        ctx.fillRect(x - w / 2, y - h / 2, w, h);
      } else {
        ctx.strokeRect(x - w / 2, y - h / 2, w, h);
      }
    },
    polygon(points, r, g, b, a, filled) {
      if (points.length < 4) return;
      ctx.beginPath();
      ctx.moveTo(points[0], points[1]);
      for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
      ctx.closePath();
      if (filled) { fillWith(r, g, b, a); ctx.fill(); }
      else { strokeWith(r, g, b, a); dash(false); ctx.stroke(); }
    },
    line(x0, y0, x1, y1, r, g, b, a, dotted) {
      ctx.beginPath();
      dash(!!dotted);
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      strokeWith(r, g, b, a);
      ctx.stroke();
    },
    circle(x, y, radius, r, g, b, a, filled, arc) {
      ctx.beginPath();
      if (filled) {
        ctx.arc(x, y, radius, 0, 2 * Math.PI);
        fillWith(r, g, b, a);
        ctx.fill();
      } else {
        // Clockwise from the top, as the draw list says.
        const start = -Math.PI / 2;
        dash(false);
        ctx.arc(x, y, radius, start, start + 2 * Math.PI * Math.min(1, Math.max(0, arc)));
        strokeWith(r, g, b, a);
        ctx.stroke();
      }
    },
    text(x, y, text, size, r, g, b, a, alignment) {
      const f = Math.round(size) + "px 'DejaVu Sans', sans-serif";
      if (f !== font) ctx.font = font = f;
      const side = ["left", "center", "right"][alignment] || "center";
      if (side !== align) ctx.textAlign = align = side;
      fillWith(r, g, b, a);
      ctx.fillText(text, x, y);
    },
    levelStarted: askToTurn,
    showsUpright(upright) {
      uprightScreen = !!upright;
      orient();
      lockAsWanted();
    },
    use2d(why) {
      console.log("pursuit-web: " + why);
      ctx = canvas.getContext("2d");
    },
    // The game wants the mouse for looking (on foot, in play): taken on the next click, as
    // the browser asks for a gesture; let go at once over menus, dialogs and the pause.
    holdPointer(hold) {
      holding = !!hold;
      if (!holding && document.pointerLockElement === canvas) document.exitPointerLock();
    },
    quit() {
      status.textContent = "The game has ended. Reload the page to play again.";
      status.style.display = "block";
    },
  };

  let holding = false;
  const held = () => document.pointerLockElement === canvas;

  // The interface's glyphs for the module's atlas (app/web/GlyphAtlasWeb.cpp): one at a time
  // on a canvas of their own, white, at the main canvas's ratio, in a cell of the line's
  // height with the glyph's middle at the cell's, as the 2D canvas draws its texts.
  const glyphCanvas = document.createElement("canvas");
  let glyphCtx = null;
  let lastGlyph = null;
  const glyphs = {
    ratio: () => ratio,
    draw(codepoint, pixels, family) {
      if (!glyphCtx) glyphCtx = glyphCanvas.getContext("2d", { willReadFrequently: true });
      const ch = String.fromCodePoint(codepoint);
      const f = pixels + "px " + family;
      glyphCtx.font = f;
      const advance = glyphCtx.measureText(ch).width;
      if (!ch.trim()) return { width: 0, height: 0, advance: advance };
      const cssWidth = Math.ceil(advance) + 1;
      const cssHeight = Math.ceil(pixels * 1.25); // GlyphAtlas::lineHeight
      const w = Math.max(1, Math.round(cssWidth * ratio));
      const h = Math.max(1, Math.round(cssHeight * ratio));
      if (glyphCanvas.width < w || glyphCanvas.height < h) {
        glyphCanvas.width = Math.max(glyphCanvas.width, w);
        glyphCanvas.height = Math.max(glyphCanvas.height, h);
      }
      glyphCtx.setTransform(1, 0, 0, 1, 0, 0);
      glyphCtx.clearRect(0, 0, w, h);
      glyphCtx.setTransform(ratio, 0, 0, ratio, 0, 0);
      glyphCtx.font = f;
      glyphCtx.textBaseline = "middle";
      glyphCtx.textAlign = "left";
      glyphCtx.fillStyle = "#fff";
      glyphCtx.fillText(ch, 0, cssHeight / 2);
      lastGlyph = glyphCtx.getImageData(0, 0, w, h).data;
      return { width: w, height: h, advance: advance };
    },
    last: () => lastGlyph,
  };

  const call = (name, types, values) => {
    if (Module.calledRun && live) Module.ccall(name, null, types, values);
  };
  // A page point in the game's CSS pixels.
  const where = (e) => {
    if (held()) return [cssWidth / 2, cssHeight / 2]; // a held mouse looks from the crosshair
    if (turned) return [e.clientY, window.innerWidth - e.clientX];
    const box = canvas.getBoundingClientRect();
    return [e.clientX - box.left, e.clientY - box.top];
  };
  // And back: a rectangle of the game (centre and size) as the page shows it.
  const shown = (b) =>
    turned ? Object.assign({}, b, { x: window.innerWidth - b.y, y: b.x, width: b.height, height: b.width }) : b;

  // Keys and mouse as in the desktop window; the page keeps what the game uses.
  const gameKeys = /^(Key[WASDCREPM]|Arrow|Space|ShiftLeft|Escape|F1$|Equal|Minus|Numpad(Add|Subtract)|Digit)/;
  const key = (down) => (e) => {
    if (!gameKeys.test(e.code)) return;
    e.preventDefault();
    if (e.repeat) return;
    call("web_key", ["string", "number"], [e.code, down ? 1 : 0]);
  };
  window.addEventListener("keydown", key(true));
  window.addEventListener("keyup", key(false));
  canvas.addEventListener("mousemove", (e) => {
    const [x, y] = where(e);
    call("web_mouse_move", ["number", "number", "number", "number"], [x, y, e.movementX, e.movementY]);
  });
  const button = (down) => (e) => {
    const [x, y] = where(e);
    call("web_mouse_button", ["number", "number", "number", "number"], [e.button, down ? 1 : 0, x, y]);
  };
  canvas.addEventListener("mousedown", button(true));
  canvas.addEventListener("mousedown", () => {
    if (holding && !held() && canvas.requestPointerLock) {
      const asked = canvas.requestPointerLock();
      if (asked && asked.catch) asked.catch(() => {}); // refused: the mouse stays free
    }
  });
  window.addEventListener("mouseup", button(false));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    const [x, y] = where(e);
    call("web_wheel", ["number", "number", "number"], [e.deltaY < 0 ? 1 : -1, x, y]);
  }, { passive: false });

  // Every finger on its own: 0 down, 1 moved, 2 up (or cancelled).
  const touches = (phase) => (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const [x, y] = where(t);
      call("web_touch", ["number", "number", "number", "number"], [t.identifier, phase, x, y]);
    }
  };
  // The full screen can only be asked for on a person's gesture. Once granted, a screen
  // without an upright layout (a level) locks the phone sideways and the menus let it turn
  // again (an installed app keeps its manifest's landscape).
  let asked = false;
  const lockAsWanted = () => {
    const o = screen.orientation;
    if (!document.fullscreenElement || !o || !o.lock) return;
    try {
      if (uprightScreen) o.unlock();
      else o.lock("landscape").catch(() => {}); // refused: the line asks to turn the phone
    } catch (e) {} // a browser without the lock: as held
  };
  const fullScreen = () => {
    if (asked || !coarse || !playing) return;
    asked = true;
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    // Refused (a desktop, an iPhone) or thrown: the page plays as it is. An older browser
    // answers with no promise at all.
    try {
      Promise.resolve(root.requestFullscreen({ navigationUI: "hide" })).then(lockAsWanted).catch(() => {});
    } catch (e) {
      // the same: no full screen here
    }
  };
  canvas.addEventListener("touchend", fullScreen);
  canvas.addEventListener("touchstart", touches(0), { passive: false });
  canvas.addEventListener("touchmove", touches(1), { passive: false });
  canvas.addEventListener("touchend", touches(2), { passive: false });
  canvas.addEventListener("touchcancel", touches(2), { passive: false });

  // Hidden (another app, the home screen) or leaving: what the frame changed goes to the store
  // now, since a hidden tab may be killed without another word.
  const flush = () => {
    call("web_flush", [], []);
    window.pursuitStore.flush();
  };
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) flush();
    call("web_visibility", ["number"], [document.hidden ? 1 : 0]);
  });
  window.addEventListener("pagehide", flush);
  window.addEventListener("resize", orient);

  window.Module = {
    arguments: args,
    canvas: canvas,
    canvas2d: canvas2d,
    glyphs: glyphs,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The store is read while the module downloads; the module starts once both are there.
    preRun: [
      () => {
        const path = playing ? STORE : query.get("prefs");
        if (!path) return;
        Module.addRunDependency("store");
        window.pursuitStore.load(path).then(() => Module.removeRunDependency("store"));
      },
    ],
    // The start's steps, as marks for the load time's breakdown (web_tests.py loadtime).
    onRuntimeInitialized() {
      performance.mark("pursuit-runtime");
      status.style.display = "none";
      canvas.focus();
    },
    postRun: [
      () => {
        performance.mark("pursuit-main");
        if (!live) return;
        Module.ccall("web_touch_device", null, ["number"], [coarse ? 1 : 0]);
        if (!playing) return;
        // The moment the first screen has a button to press (the load time's end).
        const ready = () => {
          if (!window.pursuit.buttons().length) {
            window.requestAnimationFrame(ready);
            return;
          }
          window.pursuit.interactiveAt = performance.now();
          keepOffline();
        };
        window.requestAnimationFrame(ready);
      },
    ],
  };
  window.addEventListener("error", (e) => console.error("pursuit-web: error " + e.message));

  // The module, after the scripts' package when scripts are to run (a player needs none).
  const load = (src) => {
    const script = document.createElement("script");
    script.src = src;
    script.async = false; // in order
    document.body.appendChild(script);
  };
  if (query.has("run") || query.has("play")) load("tests.data.js");
  load("pursuit.js");

  // Offline play and the installed app: the service worker keeps the module and its data
  // (web/sw.js). Only for the game itself (scripts and benchmarks always load afresh), and
  // only once the first screen is up, so that its copying never slows the first visit.
  const keepOffline = () => {
    if ("serviceWorker" in navigator)
      navigator.serviceWorker.register("sw.js").catch((e) => console.log("pursuit-web: no offline copy: " + e.message));
  };

  // What the page shows a person, for tests and for a look from the browser's console: the
  // visible buttons with their labels and CSS-pixel rectangles (centre, size).
  window.pursuit = {
    buttons() {
      if (!Module.calledRun) return [];
      return JSON.parse(Module.ccall("web_buttons", "string", [], [])).map(shown);
    },
    // The texts drawn, with their places and sizes in CSS pixels, whether a dialog covers
    // them, and the panel each lies on (app/web/WebMain.cpp).
    texts() {
      if (!Module.calledRun) return [];
      return JSON.parse(Module.ccall("web_texts", "string", [], [])).map((t) => {
        if (t.panel) t.panel = shown(t.panel);
        return shown(Object.assign(t, { width: 0, height: 0 }));
      });
    },
    // Whether the page is drawn turned (a phone held upright).
    turned: () => turned,
    frameGaps: () => frameGaps.slice(),
    ratio: () => ratio,
    // When the first screen could be pressed, in ms since the navigation (0: not yet).
    interactiveAt: 0,
  };
})();
