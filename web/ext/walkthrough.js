'use strict';
// The guided tour over the panel: each step puts the panel in place, rings
// one thing on screen, dims the rest and shows a small card with Next and
// Skip. The panel's own tour starts by itself the first time the Edit tab
// shows its checks, and again from ☰ → "How it works".

const WALKTHROUGH_LABEL = 'How Quillbrook works';
const WALKTHROUGH_RING_GROW = 6; // the ring stands this far outside its target
const WALKTHROUGH_EDGE = 12; // the card keeps this far from the window's edges
const WALKTHROUGH_SETTLE_EVERY_MS = 60;
const WALKTHROUGH_SETTLE_SAME = 4; // a target is still once its box is the same this many times running
const WALKTHROUGH_SETTLE_MAX_MS = 1500;
const WALKTHROUGH_UNTIL_EVERY_MS = 150;
const WALKTHROUGH_UNTIL_MS = 4000;
const WALKTHROUGH_AUTO_DELAY_MS = 800;
const WALKTHROUGH_SEEN_KEY = 'walkthroughSeen';
// What the tour finds in the checks card: a pass's heading in the overview,
// the rows of the one pass shown, a check's eye, row toggle and chips, and
// the finding bar with its close button.
const WALKTHROUGH_PASS_HEADING = '.pa-group';
const WALKTHROUGH_PASS_LIST = '.pa-rows';

// ---- pure pieces ----

function walkthroughRound(rect) {
  if (!rect) return null;
  return {
    left: Math.round(rect.left), top: Math.round(rect.top), width: Math.round(rect.width), height: Math.round(rect.height),
  };
}

// The ring: the target's box grown on every side, or null for no ring.
function walkthroughRingBox(rect) {
  if (!rect || !(rect.width > 0)) return null;
  const g = WALKTHROUGH_RING_GROW;
  return { left: rect.left - g, top: rect.top - g, width: rect.width + 2 * g, height: rect.height + 2 * g };
}

// The card goes to the top when its target's centre is below the window's
// middle, else to the bottom (no target: the bottom).
function walkthroughSide(rect, viewHeight) {
  if (!rect) return 'bottom';
  return rect.top + rect.height / 2 > viewHeight / 2 ? 'top' : 'bottom';
}

// Where the card goes: centred across the area, at the top or the bottom of
// the window. card: {width, height}; area: {left, width}; view: {height}.
function walkthroughCardPlace(card, area, view, side) {
  const e = WALKTHROUGH_EDGE;
  const left = Math.max(e, area.left + (area.width - card.width) / 2);
  const top = side === 'top' ? e : Math.max(e, view.height - e - card.height);
  return { left: Math.round(left), top: Math.round(top) };
}

// The label a skip is counted with, or null on the last step (no skip there).
function walkthroughSkipLabel(index, count) {
  return index < count - 1 ? 'step' + (index + 1) : null;
}

// The pass number a pass heading names ("4. Words" → 4), or null.
function walkthroughPassOf(text) {
  const m = /^[^\p{L}\p{N}]*(\d+)\./u.exec(String(text || '').trim());
  return m ? Number(m[1]) : null;
}

// ---- the step helpers ----

function walkthroughPause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Calls fn until it gives something, or the limit passes; gives its last result.
async function walkthroughUntil(fn, limit = WALKTHROUGH_UNTIL_MS) {
  const end = Date.now() + limit;
  for (;;) {
    const got = fn();
    if (got || Date.now() >= end) return got;
    await walkthroughPause(WALKTHROUGH_UNTIL_EVERY_MS);
  }
}

function walkthroughShown(el) {
  return Boolean(el) && el.isConnected && el.getClientRects().length > 0;
}

function walkthroughChecksCard() {
  return document.getElementById('proseAnalysisBox');
}

function walkthroughFind(selector) {
  const card = walkthroughChecksCard();
  return card ? Array.from(card.querySelectorAll(selector)).find(walkthroughShown) || null : null;
}

function walkthroughOfCheck(selector, check) {
  return walkthroughFind(`${selector}[data-check="${CSS.escape(String(check))}"]`);
}

// Opens a row by its toggle, unless it is open already.
function walkthroughOpenRow(toggle) {
  if (toggle && toggle.getAttribute('aria-expanded') !== 'true') toggle.click();
}

// A pass's heading in the checks overview with the rows that follow it up
// to the next heading, as one box; null when it is not shown.
function walkthroughPassBox(pass) {
  const card = walkthroughChecksCard();
  if (!card) return null;
  const heading = Array.from(card.querySelectorAll(WALKTHROUGH_PASS_HEADING))
    .find((el) => walkthroughShown(el) && walkthroughPassOf(el.textContent) === pass);
  if (!heading) return null;
  const rows = [];
  for (let el = heading.nextElementSibling; el && !el.matches(WALKTHROUGH_PASS_HEADING); el = el.nextElementSibling) {
    if (walkthroughShown(el)) rows.push(el);
  }
  return {
    heading,
    getBoundingClientRect() {
      const top = heading.getBoundingClientRect();
      const last = rows.length > 0 ? rows[rows.length - 1].getBoundingClientRect() : top;
      return { left: top.left, top: top.top, width: top.width, height: Math.max(top.bottom, last.bottom) - top.top };
    },
    scrollIntoView(options) {
      heading.scrollIntoView(options);
    },
  };
}

// A pass box, pass 4 first, then 3, then 1; else the rows of the one pass shown.
function walkthroughSomePass() {
  return walkthroughPassBox(4) || walkthroughPassBox(3) || walkthroughPassBox(1) || walkthroughFind(WALKTHROUGH_PASS_LIST);
}

function walkthroughToMiddle(target) {
  if (target && typeof target.scrollIntoView === 'function') target.scrollIntoView({ block: 'center' });
}

function walkthroughMenuOpen() {
  const menu = document.getElementById('moreMenu');
  return Boolean(menu) && menu.classList.contains('open');
}

function walkthroughCloseMenu() {
  if (walkthroughMenuOpen()) viewsSetMenu(false);
}

async function walkthroughToTab(id, wait) {
  const button = document.getElementById(id);
  if (button && !button.classList.contains('active')) {
    button.click();
    await walkthroughPause(wait);
  }
}

function walkthroughProgressCard() {
  return document.getElementById('primaryStatCard');
}

async function walkthroughToProgress() {
  walkthroughCloseMenu();
  await walkthroughToTab('btnWrite', 0);
  walkthroughToMiddle(walkthroughProgressCard());
  await walkthroughPause(300);
}

const WALKTHROUGH_ICONS_TEXT = '<b>Every check gets an icon.</b><ul class="wt-icons">'
  + '<li><b>Green tick:</b> fine, as published novels do</li>'
  + '<li><b>Orange triangle:</b> could be better</li>'
  + '<li><b>Red square:</b> stop, needs work</li>'
  + '<li><b>Circle:</b> off, or nothing to judge</li></ul>'
  + '<b>Guidelines, not rules.</b> A red square means take a look, not change it. It’s your book.';

const WALKTHROUGH_SETTINGS_STEP = Object.freeze({
  text: '<b>Your settings:</b> goals, which checks run, theme and sync, under ☰.',
  async prep() {
    // The Next click must pass first: the menu closes on clicks outside it.
    await walkthroughPause(50);
    window.scrollTo(0, 0);
    if (!walkthroughMenuOpen()) viewsSetMenu(true);
    await walkthroughPause(300);
  },
  target() {
    const menu = document.getElementById('moreMenu');
    return walkthroughMenuOpen() && menu.offsetHeight > 0 ? menu : document.getElementById('btnMoreMenu');
  },
});

// ---- the engine ----

let walkthroughTour = null; // the running tour

function walkthroughTargetRect(tour) {
  const step = tour.steps[tour.index];
  let target = null;
  try {
    target = typeof step.target === 'function' ? step.target() : null;
  } catch (e) {
    target = null;
  }
  if (!target || typeof target.getBoundingClientRect !== 'function') return null;
  if (target instanceof Element && !walkthroughShown(target)) return null;
  return walkthroughRound(target.getBoundingClientRect());
}

function walkthroughReport(tour, name, label) {
  if (typeof tour.options.track !== 'function') return;
  try {
    tour.options.track(name, label);
  } catch (e) {
    console.error(e);
  }
}

function walkthroughAreaRect(tour) {
  const area = tour.options.area;
  const rect = area && typeof area.getBoundingClientRect === 'function' ? area.getBoundingClientRect() : null;
  return rect ? { left: rect.left, width: rect.width } : { left: 0, width: document.documentElement.clientWidth };
}

function walkthroughPlace(tour) {
  tour.frame = requestAnimationFrame(() => walkthroughPlace(tour));
  if (tour.settling) {
    tour.ring.hidden = true;
    return;
  }
  const rect = walkthroughTargetRect(tour);
  const ring = walkthroughRingBox(rect);
  tour.ring.hidden = ring === null;
  if (ring) {
    for (const side of ['left', 'top', 'width', 'height']) tour.ring.style[side] = ring[side] + 'px';
  }
  if (tour.side === null) tour.side = walkthroughSide(rect, window.innerHeight);
  const place = walkthroughCardPlace(
    { width: tour.card.offsetWidth, height: tour.card.offsetHeight },
    walkthroughAreaRect(tour), { height: window.innerHeight }, tour.side,
  );
  tour.card.style.left = place.left + 'px';
  tour.card.style.top = place.top + 'px';
}

function walkthroughMovedOn(tour, index) {
  return walkthroughTour !== tour || tour.index !== index;
}

// Waits until the target's box has stood still a few samples running.
async function walkthroughSettle(tour, index) {
  const end = Date.now() + WALKTHROUGH_SETTLE_MAX_MS;
  let last = null;
  let same = 0;
  for (;;) {
    const box = JSON.stringify(walkthroughTargetRect(tour));
    same = box === last ? same + 1 : 1;
    last = box;
    if (same >= WALKTHROUGH_SETTLE_SAME || Date.now() >= end) return;
    await walkthroughPause(WALKTHROUGH_SETTLE_EVERY_MS);
    if (walkthroughMovedOn(tour, index)) return;
  }
}

async function walkthroughShow(tour, index) {
  const step = tour.steps[index];
  const last = index === tour.steps.length - 1;
  tour.index = index;
  tour.parts.text.innerHTML = typeof step.text === 'function' ? step.text() : step.text;
  tour.parts.count.textContent = `${index + 1} of ${tour.steps.length}`;
  tour.parts.next.hidden = last;
  tour.parts.skip.textContent = last ? 'Close' : 'Skip';
  tour.parts.end.hidden = !last;
  tour.settling = true;
  tour.card.style.visibility = 'hidden';
  tour.ring.hidden = true;
  tour.side = null;
  if (typeof step.prep === 'function') {
    try {
      await step.prep();
    } catch (e) {
      console.error(e);
    }
  }
  if (walkthroughMovedOn(tour, index)) return;
  await walkthroughSettle(tour, index);
  if (walkthroughMovedOn(tour, index)) return;
  tour.settling = false;
  tour.card.style.visibility = '';
  if (last) walkthroughReport(tour, 'tour_done');
  const first = last ? tour.parts.end.querySelector('button, a') : null;
  (first || (last ? tour.parts.skip : tour.parts.next)).focus({ preventScroll: true });
}

function walkthroughSkip(tour) {
  const label = walkthroughSkipLabel(tour.index, tour.steps.length);
  if (label !== null) walkthroughReport(tour, 'tour_skip', label);
  walkthroughEnd();
}

function walkthroughEl(tag, className, parent) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (parent) parent.appendChild(el);
  return el;
}

function walkthroughBuild(tour) {
  const ring = walkthroughEl('div', 'wt-ring');
  ring.id = 'quilmoTourRing';
  ring.hidden = true;
  const card = walkthroughEl('div', 'wt-card');
  card.id = 'quilmoTour';
  card.setAttribute('role', 'dialog');
  card.setAttribute('aria-label', tour.options.label || WALKTHROUGH_LABEL);
  const text = walkthroughEl('div', 'wt-text', card);
  const end = walkthroughEl('div', 'wt-end', card);
  end.hidden = true;
  if (tour.options.endHtml) end.innerHTML = tour.options.endHtml;
  const row = walkthroughEl('div', 'wt-row', card);
  const count = walkthroughEl('span', 'wt-count', row);
  count.setAttribute('role', 'status');
  const skip = walkthroughEl('button', 'plain-btn wt-skip', row);
  skip.type = 'button';
  const next = walkthroughEl('button', 'main-btn wt-next', row);
  next.type = 'button';
  next.textContent = 'Next';
  skip.addEventListener('click', () => walkthroughSkip(tour));
  next.addEventListener('click', () => {
    if (walkthroughTour === tour && tour.index < tour.steps.length - 1) walkthroughShow(tour, tour.index + 1);
  });
  tour.ring = ring;
  tour.card = card;
  tour.parts = { text, end, count, skip, next };
  if (typeof tour.options.onEndBuilt === 'function') tour.options.onEndBuilt(end);
}

function walkthroughStart(steps, options = {}) {
  walkthroughEnd();
  if (!Array.isArray(steps) || steps.length === 0) return;
  const tour = { index: 0, steps, options, ring: null, card: null, parts: null, onKey: null, frame: 0, settling: true, side: null };
  walkthroughBuild(tour);
  // Escape skips, before any other handler sees the key.
  tour.onKey = (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    walkthroughSkip(tour);
  };
  window.addEventListener('keydown', tour.onKey, true);
  document.body.append(tour.ring, tour.card);
  walkthroughTour = tour;
  walkthroughPlace(tour);
  walkthroughShow(tour, 0);
}

function walkthroughEnd() {
  const tour = walkthroughTour;
  if (!tour) return;
  walkthroughTour = null;
  cancelAnimationFrame(tour.frame);
  window.removeEventListener('keydown', tour.onKey, true);
  tour.ring.remove();
  tour.card.remove();
  if (typeof tour.options.onEnd === 'function') tour.options.onEnd();
}

// ---- the panel's tour ----

let walkthroughEyeCheck = null; // the check whose eye step 2 rang

function walkthroughTrack(name, label) {
  if (typeof quillbrookTrack === 'function') quillbrookTrack(name, label);
}

const WALKTHROUGH_PANEL_STEPS = Object.freeze([
  {
    text: WALKTHROUGH_ICONS_TEXT,
    async prep() {
      await walkthroughToTab('btnEdit', 600);
      const passFour = await walkthroughUntil(() => walkthroughFind('[data-action="pass"][data-pass="4"]'), 6000);
      if (passFour && !walkthroughPassBox(4) && passFour.getAttribute('aria-pressed') !== 'true') {
        passFour.click();
        await walkthroughPause(800);
      }
      walkthroughToMiddle(await walkthroughUntil(walkthroughSomePass, 6000));
      await walkthroughPause(300);
    },
    target: walkthroughSomePass,
  },
  {
    text: '<b>The eye</b> marks what a check found, right in your text.',
    async prep() {
      const eye = await walkthroughUntil(() => walkthroughFind('button.pa-eye'));
      walkthroughEyeCheck = eye ? eye.dataset.check || null : null;
      walkthroughToMiddle(eye);
    },
    target: () => (walkthroughEyeCheck === null ? null : walkthroughOfCheck('button.pa-eye', walkthroughEyeCheck)),
  },
  {
    text: '<b>Step through what it found.</b> Meant it? Ignore it, and the icon updates. Slips get a Fix: one click puts them right.',
    async prep() {
      if (walkthroughEyeCheck === null) return;
      const toggle = walkthroughOfCheck('[data-action="toggle"]', walkthroughEyeCheck);
      if (toggle && toggle.getAttribute('aria-expanded') !== 'true') {
        walkthroughOpenRow(toggle);
        await walkthroughPause(400);
      }
      const chip = await walkthroughUntil(() => walkthroughOfCheck('.pa-chip', walkthroughEyeCheck));
      if (chip) chip.click();
      await walkthroughUntil(() => walkthroughShown(document.getElementById('findingBar')), 2000);
    },
    target: () => document.getElementById('findingBar'),
  },
  {
    text: '<b>Just want to write?</b> Close this window: Quillbrook keeps counting.',
    async prep() {
      const bar = document.getElementById('findingBar');
      const close = bar ? bar.querySelector('.fb-close') : null;
      if (close) close.click();
    },
    target: null,
  },
  WALKTHROUGH_SETTINGS_STEP,
  {
    text: '<b>The Write tab:</b> today’s words against your goal, your streak, and the day you’ll finish.',
    prep: walkthroughToProgress,
    target: walkthroughProgressCard,
  },
]);

function walkthroughPanelTour() {
  walkthroughStart(WALKTHROUGH_PANEL_STEPS, {
    label: WALKTHROUGH_LABEL,
    endHtml: '<button type="button" class="main-btn wt-done">Got it</button>',
    onEndBuilt(end) {
      end.querySelector('.wt-done').addEventListener('click', walkthroughEnd);
    },
    track: walkthroughTrack,
  });
}

// The first time the checks card shows a pass, the tour starts by itself, once.
function walkthroughWatch() {
  const card = walkthroughChecksCard();
  if (!card || typeof MutationObserver !== 'function') return;
  const watcher = new MutationObserver(() => {
    if (walkthroughTour !== null || !walkthroughShown(card) || !walkthroughSomePass()) return;
    watcher.disconnect();
    chrome.storage.local.set({ [WALKTHROUGH_SEEN_KEY]: true });
    setTimeout(() => {
      if (walkthroughTour === null) walkthroughPanelTour();
    }, WALKTHROUGH_AUTO_DELAY_MS);
  });
  watcher.observe(card, { childList: true, subtree: true, characterData: true });
}

// At start: "How it works" starts the tour; seen: whether it started by itself before.
function walkthroughWire(seen) {
  const button = document.getElementById('btnHowItWorks');
  if (button) button.addEventListener('click', walkthroughPanelTour);
  if (!seen) walkthroughWatch();
}

if (typeof window !== 'undefined') {
  window.quilmoWalkthrough = Object.freeze({
    start: walkthroughStart,
    end: walkthroughEnd,
    get active() {
      return walkthroughTour !== null;
    },
    pause: walkthroughPause,
    until: walkthroughUntil,
    openRow: walkthroughOpenRow,
    passBox: walkthroughPassBox,
    somePass: walkthroughSomePass,
    ICONS_TEXT: WALKTHROUGH_ICONS_TEXT,
    SETTINGS_STEP: WALKTHROUGH_SETTINGS_STEP,
    closeMenu: walkthroughCloseMenu,
    toProgress: walkthroughToProgress,
    progressCard: walkthroughProgressCard,
  });
}
