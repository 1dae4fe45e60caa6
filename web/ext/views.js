'use strict';
// The panel's frame: which cards each tab shows and in what order, hiding,
// folding and arranging them, the ☰ menu, the slide-in panels, the info
// tooltips, the window-shape buttons, and holding the page still while cards redraw.

const TAB_HIDDEN_KEY = Object.freeze({ write: 'writeHidden', edit: 'editHidden', plan: 'planHidden' });
const NO_FOLD = Object.freeze(['quickbar']);
const FOLD_ID_MAX = 40;
const FOLDS_PER_TAB = 60;
const STILL_MS = 150;
const HOLD_MS = 1500;
const VIEWS_TABS = Object.freeze(['write', 'edit', 'plan']);
const VIEWS_TIP_MARGIN = 8;
const VIEWS_TIP_GAP = 8;
const VIEWS_LABEL_MAX = 80;

// Layouts from before the tabs were split: the cards only one tab had.
const VIEWS_WRITE_ONLY = Object.freeze(['quickbar', 'youarein', 'slips']);
const VIEWS_EDIT_ONLY = Object.freeze(['birdseye', 'prose', 'characters']);
const VIEWS_SHARED_CORE = Object.freeze(['primary', 'overall', 'streak', 'estimate', 'records']);
const VIEWS_PLAN_MOVED = Object.freeze(['plan', 'glossary', 'bible', 'structure']);

let layoutEditing = false; // arranging is on
let defaultCardOrder = null; // the card ids in page order, once the layout was first applied
let viewsSectionOrder = { write: [], edit: [] }; // the stored order and hidden lists, migrated
let viewsFolded = { write: [], edit: [], plan: [] }; // the folded cards of each tab

// ---- pure pieces ----

function viewsList(v) {
  return Array.isArray(v) ? v : [];
}

function viewTab(planShown, mode) {
  if (planShown) return 'plan';
  return mode === 'edit' ? 'edit' : 'write';
}

// Folds are kept per shown tab.
const foldTab = viewTab;

function getHiddenIds(tab, sectionOrders) {
  const list = sectionOrders && Object.hasOwn(TAB_HIDDEN_KEY, tab) ? sectionOrders[TAB_HIDDEN_KEY[tab]] : undefined;
  return viewsList(list);
}

function withNewCards(saved, defaults) {
  const known = new Set(defaults);
  const result = [];
  for (const id of viewsList(saved)) if (known.has(id) && !result.includes(id)) result.push(id);
  defaults.forEach((id, at) => {
    if (result.includes(id)) return;
    for (let back = at - 1; back >= 0; back--) {
      const before = result.indexOf(defaults[back]);
      if (before >= 0) {
        result.splice(before + 1, 0, id);
        return;
      }
    }
    result.unshift(id);
  });
  return result;
}

function cleanFolded(v) {
  const src = v !== null && typeof v === 'object' && !Array.isArray(v) ? v : {};
  const out = {};
  for (const tab of VIEWS_TABS) {
    out[tab] = viewsList(src[tab])
      .filter((id) => typeof id === 'string' && id.length <= FOLD_ID_MAX && !NO_FOLD.includes(id))
      .slice(0, FOLDS_PER_TAB);
  }
  return out;
}

function viewsHasList(value, key) {
  return Array.isArray(value[key]);
}

// The layout kept before Write and Edit had orders of their own.
function viewsSplitTabs(old) {
  const tracker = viewsList(old.tracker).filter((id) => typeof id === 'string');
  const tools = viewsList(old.tools);
  const toolsHidden = viewsList(old.toolsHidden);
  const trackerHidden = viewsList(old.trackerHidden);
  const shared = tracker.filter((id) => !VIEWS_WRITE_ONLY.includes(id) && !VIEWS_EDIT_ONLY.includes(id));
  for (const id of VIEWS_SHARED_CORE) if (!shared.includes(id)) shared.push(id);

  const write = [];
  for (const id of shared) {
    write.push(id);
    if (id === 'primary') write.push(...VIEWS_WRITE_ONLY);
  }
  const editOnly = tools.filter((id) => VIEWS_EDIT_ONLY.includes(id));
  for (const id of VIEWS_EDIT_ONLY) if (!editOnly.includes(id)) editOnly.push(id);
  const edit = [...shared.filter((id) => id !== 'records'), ...editOnly];
  if (shared.includes('records')) edit.push('records');

  const quickbarHidden = ['sprint', 'synonym', 'focus'].every((id) => toolsHidden.includes(id));
  return {
    write,
    edit,
    writeHidden: quickbarHidden ? [...trackerHidden, 'quickbar'] : [...trackerHidden],
    editHidden: [...trackerHidden, ...toolsHidden.filter((id) => VIEWS_EDIT_ONLY.includes(id))],
  };
}

// The layout kept before the Plan tab: its cards sat on Edit.
function viewsSplitPlan(order) {
  const rename = (list) => viewsList(list).map((id) => (id === 'youarein' ? 'scenes' : id));
  const out = { ...order, write: rename(order.write), writeHidden: rename(order.writeHidden) };
  out.edit = viewsList(order.edit).filter((id) => !VIEWS_PLAN_MOVED.includes(id));
  out.plan = viewsList(order.edit).filter((id) => VIEWS_PLAN_MOVED.includes(id));
  out.editHidden = viewsList(order.editHidden).filter((id) => !VIEWS_PLAN_MOVED.includes(id));
  out.planHidden = viewsList(order.editHidden).filter((id) => VIEWS_PLAN_MOVED.includes(id));
  return out;
}

function migrateSectionOrders(saved) {
  const value = saved !== null && typeof saved === 'object' && !Array.isArray(saved) ? saved : {};
  let order;
  if (viewsHasList(value, 'write') && viewsHasList(value, 'edit')) order = value;
  else if (!['tracker', 'tools', 'trackerHidden', 'toolsHidden'].some((k) => Object.hasOwn(value, k))) {
    order = { ...value, write: [], edit: [] };
  } else order = viewsSplitTabs(value);
  return viewsHasList(order, 'plan') ? order : viewsSplitPlan(order);
}

// An inline goal field's width in ch: its text, or its placeholder when empty.
function goalInputWidth(value, placeholder) {
  const text = value === '' ? placeholder || '' : value;
  return Math.max(3, Array.from(text).length + 0.2);
}

// The editor's name that Fix messages use, from a document's tab address.
function fixAppName(address) {
  let kind = '';
  try {
    kind = new URL(address).pathname.split('/')[1] || '';
  } catch (e) {
    kind = '';
  }
  const names = { scrivener: 'Scrivener', vellum: 'Vellum', odt: 'LibreOffice', pages: 'Pages' };
  return Object.hasOwn(names, kind) ? names[kind] : 'Word';
}

// Where an info tooltip goes: above its icon, else below it, else pinned
// inside the window. icon: {left, top, width, height}; tip and view: {width, height}.
function tooltipPlace(icon, tip, view) {
  const m = VIEWS_TIP_MARGIN;
  const left = Math.min(Math.max(m, icon.left + icon.width / 2 - tip.width / 2), view.width - tip.width - m);
  let top = icon.top - VIEWS_TIP_GAP - tip.height;
  if (top < m) {
    const below = icon.top + icon.height + VIEWS_TIP_GAP;
    top = below + tip.height <= view.height - m ? below : Math.max(m, view.height - tip.height - m);
  }
  return { left: Math.max(m, left), top };
}

// A control's label for finding it again after a redraw.
function holdLabel(text) {
  const plain = String(text || '').replace(/\s+/g, ' ').trim().replace(/^(?:Fold|Unfold) /, '');
  return Array.from(plain).slice(0, VIEWS_LABEL_MAX).join('');
}

// A control without an id as a selector of its tag and data attributes
// (sorted; the scan and layout markers left out). attrs: [[name, value]].
function holdSelector(tag, attrs) {
  const quote = (s) => '"' + String(s).replace(/["\\]/g, '\\$&') + '"';
  const kept = attrs.filter(([name]) => name.startsWith('data-') && name !== 'data-sj' && name !== 'data-layout-check');
  kept.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  return { selector: tag.toLowerCase() + kept.map(([n, v]) => `[${n}=${quote(v)}]`).join(''), data: kept.length > 0 };
}

// ---- cards and tabs ----

function viewsContainer() {
  return document.getElementById('trackerSection');
}

function viewsCards(container) {
  return Array.from((container || viewsContainer()).children).filter((el) => el.classList.contains('graph-box'));
}

function viewsShownTab() {
  return viewTab(onPlanTab, currentMode);
}

function cardOnTab(card, tab) {
  const only = card.dataset.tab;
  if (tab === 'plan') return only === 'plan';
  return !only || only === tab;
}

function viewsCardTitle(card) {
  return card.querySelector('.mini-label');
}

function viewsTitleText(title) {
  let text = '';
  for (const node of title.childNodes) {
    if (node.nodeType === 3) text += node.textContent;
    else if (node.nodeType === 1 && !node.classList.contains('fold-btn') && !node.classList.contains('info-tooltip')) {
      text += node.textContent;
    }
  }
  return text.replace(/\s+/g, ' ').trim();
}

function applySectionOrder(container, order) {
  const cards = viewsCards(container);
  const byId = new Map(cards.map((card) => [card.dataset.layoutId, card]));
  const named = new Set();
  for (const id of order) {
    const card = byId.get(id);
    if (!card || named.has(id)) continue;
    named.add(id);
    container.appendChild(card);
  }
  for (const card of cards) if (!named.has(card.dataset.layoutId)) container.appendChild(card);
}

function viewsSaveOrder() {
  return chrome.storage.local.set({ sectionOrder: viewsSectionOrder });
}

function viewsSaveFolds() {
  return chrome.storage.local.set({ foldedCards: viewsFolded });
}

// ---- folding ----

function viewsFoldButton(title) {
  let button = title.querySelector(':scope > .fold-btn');
  if (!button) {
    button = document.createElement('button');
    button.type = 'button';
    button.className = 'fold-btn';
    button.title = 'Fold or unfold';
  }
  // A title the page wrote again gets its button back at the front.
  if (title.firstChild !== button) title.insertBefore(button, title.firstChild);
  return button;
}

function viewsMarkHead(card, title) {
  title.classList.add('card-title');
  for (let el = title.parentElement; el && el !== card; el = el.parentElement) el.classList.add('card-head');
  for (const keep of card.querySelectorAll('.card-keep')) {
    for (let el = keep.parentElement; el && el !== card; el = el.parentElement) el.classList.add('card-keep-path');
  }
}

function applyFolds(container) {
  const folded = viewsFolded[foldTab(onPlanTab, currentMode)] || [];
  for (const card of viewsCards(container)) {
    const id = card.dataset.layoutId;
    const title = viewsCardTitle(card);
    if (!title || NO_FOLD.includes(id)) continue;
    viewsMarkHead(card, title);
    const button = viewsFoldButton(title);
    const isFolded = folded.includes(id);
    const text = viewsTitleText(title);
    card.classList.toggle('card-folded', isFolded);
    button.textContent = isFolded ? '▸' : '▾';
    button.setAttribute('aria-expanded', String(!isFolded));
    button.setAttribute('aria-label', (isFolded ? 'Unfold ' : 'Fold ') + text);
  }
}

function toggleFold(card) {
  const tab = foldTab(onPlanTab, currentMode);
  const id = card.dataset.layoutId;
  const list = viewsFolded[tab] || [];
  viewsFolded = { ...viewsFolded, [tab]: list.includes(id) ? list.filter((x) => x !== id) : [...list, id] };
  viewsFolded = cleanFolded(viewsFolded);
  viewsSaveFolds();
  applyFolds(viewsContainer());
}

// A click on a title folds, unless it was meant for something inside it.
function viewsOnTitleClick(event) {
  const title = event.target.closest('.card-title');
  if (!title) return;
  const card = title.closest('.graph-box');
  if (!card || card.parentElement !== viewsContainer() || NO_FOLD.includes(card.dataset.layoutId)) return;
  const inner = event.target.closest('a, .info-tooltip, input, select, button');
  if (inner && !inner.classList.contains('fold-btn')) return;
  toggleFold(card);
}

// Folds from another device, applied when they differ from what is shown.
function viewsTakeFolds(value) {
  const folds = cleanFolded(value);
  if (JSON.stringify(folds) === JSON.stringify(viewsFolded)) return;
  viewsFolded = folds;
  applyFolds(viewsContainer());
}

// ---- the layout of the shown tab ----

function viewsTabCards(tab) {
  return viewsCards().filter((card) => cardOnTab(card, tab));
}

function viewsMoveBar(card, hidden, first, last) {
  let bar = card.querySelector(':scope > .layout-move-bar');
  if (!bar) {
    bar = document.createElement('div');
    bar.className = 'layout-move-bar card-keep';
    card.insertBefore(bar, card.firstChild);
  }
  bar.replaceChildren();
  const button = (text, title, action, disabled) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.title = title;
    b.dataset.layoutMove = action;
    b.disabled = disabled;
    bar.appendChild(b);
  };
  button('▲', 'Move up', 'up', first);
  button('▼', 'Move down', 'down', last);
  if (hidden) button('Show', 'Show this section', 'toggle', false);
  else button('Hide', 'Hide this section', 'toggle', false);
}

function applyTabLayout() {
  const container = viewsContainer();
  const tab = viewsShownTab();
  applyFolds(container);
  if (defaultCardOrder === null) defaultCardOrder = viewsCards(container).map((card) => card.dataset.layoutId);
  const saved = viewsList(viewsSectionOrder[tab]);
  applySectionOrder(container, saved.length > 0 ? withNewCards(saved, defaultCardOrder) : defaultCardOrder);
  const hidden = getHiddenIds(tab, viewsSectionOrder);
  const onTab = viewsTabCards(tab);
  for (const card of viewsCards(container)) {
    const shown = onTab.includes(card);
    const isHidden = shown && hidden.includes(card.dataset.layoutId);
    card.classList.toggle('tab-off', !shown);
    card.classList.toggle('layout-hidden', isHidden && !layoutEditing);
    card.classList.toggle('layout-hidden-editing', isHidden && layoutEditing);
    const bar = card.querySelector(':scope > .layout-move-bar');
    if (shown && layoutEditing) {
      const at = onTab.indexOf(card);
      viewsMoveBar(card, isHidden, at === 0, at === onTab.length - 1);
    } else if (bar) {
      bar.remove();
    }
  }
  const reset = document.getElementById('btnResetLayout');
  if (reset) reset.hidden = !layoutEditing;
}

function viewsMoveCard(card, direction) {
  const tab = viewsShownTab();
  const onTab = viewsTabCards(tab);
  const at = onTab.indexOf(card);
  const other = onTab[direction === 'up' ? at - 1 : at + 1];
  if (at < 0 || !other) return;
  if (direction === 'up') other.before(card);
  else other.after(card);
  viewsSectionOrder = { ...viewsSectionOrder, [tab]: viewsTabCards(tab).map((c) => c.dataset.layoutId) };
  viewsSaveOrder();
  applyTabLayout();
}

function viewsToggleHidden(card) {
  const tab = viewsShownTab();
  const key = TAB_HIDDEN_KEY[tab];
  const id = card.dataset.layoutId;
  const hidden = getHiddenIds(tab, viewsSectionOrder);
  viewsSectionOrder = { ...viewsSectionOrder, [key]: hidden.includes(id) ? hidden.filter((x) => x !== id) : [...hidden, id] };
  viewsSaveOrder();
  applyTabLayout();
}

function resetTabLayout() {
  const tab = viewsShownTab();
  const order = { ...viewsSectionOrder };
  delete order[tab];
  delete order[TAB_HIDDEN_KEY[tab]];
  viewsSectionOrder = order;
  viewsFolded = { ...viewsFolded, [tab]: [] };
  viewsSaveOrder();
  viewsSaveFolds();
  applyTabLayout();
}

function viewsCustomiseLabel() {
  const button = document.getElementById('btnCustomizeTracker');
  if (button) button.textContent = layoutEditing ? 'Done arranging' : '↕ Customise layout';
}

// The stored layout at start (or changed in storage): migrated and cleaned.
function viewsTakeLayout(sectionOrder, foldedCards) {
  viewsSectionOrder = migrateSectionOrders(sectionOrder);
  viewsFolded = cleanFolded(foldedCards);
}

function viewsInitLayout() {
  const container = viewsContainer();
  container.addEventListener('click', (event) => {
    const move = event.target.closest('[data-layout-move]');
    if (move && move.closest('.layout-move-bar')) {
      const card = move.closest('.graph-box');
      if (move.dataset.layoutMove === 'toggle') viewsToggleHidden(card);
      else viewsMoveCard(card, move.dataset.layoutMove);
      return;
    }
    viewsOnTitleClick(event);
  });
  document.getElementById('btnCustomizeTracker').addEventListener('click', () => {
    layoutEditing = !layoutEditing;
    viewsCustomiseLabel();
    applyTabLayout();
  });
  document.getElementById('btnResetLayout').addEventListener('click', resetTabLayout);
}

// ---- inline goal fields ----

function sizeGoalInput(input) {
  input.style.width = goalInputWidth(input.value, input.placeholder) + 'ch';
}

function viewsInitGoalInputs() {
  for (const input of document.querySelectorAll('.inline-goal-input')) {
    sizeGoalInput(input);
    input.addEventListener('input', () => sizeGoalInput(input));
  }
}

// ---- the ☰ menu ----

function markMenuNew() {
  const button = document.getElementById('btnMoreMenu');
  const menu = document.getElementById('moreMenu');
  if (!button || !menu) return;
  button.classList.toggle('has-dot', menu.querySelector('.has-new') !== null);
}

function viewsSetMenu(open) {
  const button = document.getElementById('btnMoreMenu');
  document.getElementById('moreMenu').classList.toggle('open', open);
  button.setAttribute('aria-expanded', String(open));
}

function viewsInitMenu() {
  const button = document.getElementById('btnMoreMenu');
  const menu = document.getElementById('moreMenu');
  const wrap = button.closest('.more-menu-wrap');
  button.addEventListener('click', () => viewsSetMenu(!menu.classList.contains('open')));
  // Each item's own handler runs first (it is on the item); the menu then closes.
  menu.addEventListener('click', (event) => {
    if (event.target.closest('.menu-item')) viewsSetMenu(false);
  });
  document.addEventListener('click', (event) => {
    if (menu.classList.contains('open') && !wrap.contains(event.target)) viewsSetMenu(false);
  });
  markMenuNew();
}

// ---- slide-in panels ----

const VIEWS_PANEL_OPENERS = Object.freeze({
  btnDocs: 'docsPanel',
  btnAchievements: 'achievementsPanel',
  btnChallenge: 'challengePanel',
  btnSettings: 'settingsPanel',
  btnNews: 'newsPanel',
});
// Escape closes these, first open first.
const VIEWS_ESCAPE_PANELS = Object.freeze(['settingsPanel', 'achievementsPanel', 'docsPanel', 'sharePanel']);

function viewsPanels() {
  return Array.from(document.querySelectorAll('.settings-panel'));
}

function viewsPanelsChanged() {
  document.documentElement.classList.toggle('panel-open', viewsPanels().some((p) => p.classList.contains('open')));
}

function viewsOpenPanel(id) {
  for (const panel of viewsPanels()) panel.classList.toggle('open', panel.id === id);
  viewsPanelsChanged();
}

function viewsClosePanel(panel) {
  panel.classList.remove('open');
  viewsPanelsChanged();
}

function viewsInitPanels() {
  for (const [buttonId, panelId] of Object.entries(VIEWS_PANEL_OPENERS)) {
    const button = document.getElementById(buttonId);
    if (button) button.addEventListener('click', () => viewsOpenPanel(panelId));
  }
  for (const panel of viewsPanels()) {
    const close = panel.querySelector('.panel-close');
    if (close) close.addEventListener('click', () => viewsClosePanel(panel));
  }
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    if (document.activeElement && document.activeElement.closest('.pa-dialog-backdrop')) return;
    for (const id of VIEWS_ESCAPE_PANELS) {
      const panel = document.getElementById(id);
      if (!panel || !panel.classList.contains('open')) continue;
      const close = panel.querySelector('.panel-close');
      if (close) close.click();
      return;
    }
  });
}

// ---- info tooltips ----

function viewsPlaceTip(holder) {
  const icon = holder.querySelector('.info-icon');
  const tip = holder.querySelector('.info-tooltip-text');
  tip.classList.add('shown');
  const place = tooltipPlace(
    icon.getBoundingClientRect(),
    { width: tip.offsetWidth, height: tip.offsetHeight },
    { width: document.documentElement.clientWidth, height: window.innerHeight },
  );
  tip.style.left = place.left + 'px';
  tip.style.top = place.top + 'px';
}

function viewsHideTip(holder) {
  holder.querySelector('.info-tooltip-text').classList.remove('shown');
}

function initInfoTooltips() {
  for (const holder of document.querySelectorAll('.info-tooltip')) {
    const icon = holder.querySelector('.info-icon');
    if (!icon || !holder.querySelector('.info-tooltip-text')) continue;
    if (holder.dataset.help) {
      // The help page on the maker's site, its path with a trailing slash.
      icon.href = sitePageUrl(holder.dataset.help.replace(/^\/+|\/+$/g, '') + '/');
      icon.target = '_blank';
      icon.rel = 'noopener';
    }
    for (const name of ['mouseenter', 'focus', 'focusin']) holder.addEventListener(name, () => viewsPlaceTip(holder));
    for (const name of ['mouseleave', 'blur', 'focusout']) holder.addEventListener(name, () => viewsHideTip(holder));
  }
}

// ---- interface mode ----

function viewsMarkMode(mode) {
  const popup = document.getElementById('btnModePopup');
  const sidebar = document.getElementById('btnModeSidebar');
  if (!popup || !sidebar) return;
  popup.classList.toggle('active', mode === 'popup');
  sidebar.classList.toggle('active', mode !== 'popup');
  popup.setAttribute('aria-pressed', String(mode === 'popup'));
  sidebar.setAttribute('aria-pressed', String(mode !== 'popup'));
}

// The bridge shapes the window whenever the stored mode changes.
function viewsInitInterfaceMode(stored) {
  viewsMarkMode(stored === 'popup' ? 'popup' : 'sidebar');
  for (const [id, mode] of [['btnModePopup', 'popup'], ['btnModeSidebar', 'sidebar']]) {
    const button = document.getElementById(id);
    if (!button) continue;
    button.addEventListener('click', () => {
      viewsMarkMode(mode);
      chrome.storage.local.set({ interfaceMode: mode });
    });
  }
}

// ---- holding the page still ----

// What counts as a control the writer presses, and the boxes that scroll by themselves.
const VIEWS_CONTROLS = 'button, summary, input, select, label, a, [data-action], [role="button"], .card-title';
const VIEWS_OWN_SCROLLERS = '.settings-panel, [role="dialog"], dialog, #planView, .pa-dialog-backdrop';
const VIEWS_SCROLL_KEYS = Object.freeze(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', ' ']);
const VIEWS_TEXT_FIELDS = 'input, textarea, select, [contenteditable=""], [contenteditable="true"]';

// Something above what the writer is looking at may change height at any
// moment; this keeps the control just pressed (for a moment) or the card in
// the middle of the window (otherwise) where it was on screen.
function holdStill() {
  if (typeof window.scrollTo !== 'function' || typeof requestAnimationFrame !== 'function'
    || typeof ResizeObserver !== 'function' || typeof MutationObserver !== 'function') return;
  const nativeScrollTo = window.scrollTo;
  const body = document.body;
  let hold = null; // {control, key, top, card, cardTop, end, minHeight, vh, lastY}
  let anchor = null; // {card, top, vh, y}
  let ownY = null;
  let movedAt = -Infinity;
  let touching = false;
  let frame = 0;
  let stillTimer = 0;

  const now = () => performance.now();
  const busy = () => touching || now() - movedAt < STILL_MS;
  const scrollY = () => window.scrollY;
  const visible = (el) => Boolean(el) && el.isConnected && el.getClientRects().length > 0;
  const topOf = (el) => el.getBoundingClientRect().top;
  const labelOf = (el) => holdLabel(el.getAttribute('aria-label') || el.textContent);

  function shift(dy) {
    if (!(Math.abs(dy) >= 1)) return;
    nativeScrollTo.call(window, window.scrollX, scrollY() + dy);
    ownY = scrollY();
    if (anchor) anchor.y = ownY;
    if (hold) hold.lastY = ownY;
  }

  function chooseAnchor() {
    anchor = null;
    if (scrollY() <= 0) return;
    const middle = window.innerHeight / 2;
    for (const card of document.querySelectorAll('#trackerSection > .graph-box')) {
      if (!visible(card)) continue;
      const box = card.getBoundingClientRect();
      if (box.top <= middle && box.bottom >= middle) {
        anchor = { card, top: box.top, vh: window.innerHeight, y: scrollY() };
        return;
      }
    }
  }

  function chooseWhenStill() {
    anchor = null;
    clearTimeout(stillTimer);
    if (!touching) chooseAnchor();
    const again = () => {
      stillTimer = 0;
      if (hold) return;
      if (busy()) stillTimer = setTimeout(again, STILL_MS);
      else chooseAnchor();
    };
    stillTimer = setTimeout(again, STILL_MS);
  }

  function endHold(timeUp) {
    if (!hold) return;
    const ended = hold;
    hold = null;
    cancelAnimationFrame(frame);
    frame = 0;
    body.style.minHeight = ended.minHeight;
    if (timeUp && visible(ended.card) && !busy()) {
      anchor = { card: ended.card, top: topOf(ended.card), vh: window.innerHeight, y: scrollY() };
    } else {
      chooseWhenStill();
    }
  }

  function keyOf(control) {
    if (control.id) return { id: control.id };
    const attrs = Array.from(control.attributes, (a) => [a.name, a.value]);
    const { selector, data } = holdSelector(control.tagName, attrs);
    const owner = control.parentElement ? control.parentElement.closest('[id]') : null;
    return { selector, data, label: labelOf(control), within: owner ? owner.id : null };
  }

  function findControl(h) {
    if (visible(h.control)) return h.control;
    const key = h.key;
    if (key.id) {
      const el = document.getElementById(key.id);
      return visible(el) ? el : null;
    }
    const scope = (key.within && document.getElementById(key.within)) || document;
    const found = Array.from(scope.querySelectorAll(key.selector)).filter(visible);
    if (key.data && found.length === 1) return found[0];
    return found.find((el) => labelOf(el) === key.label) || null;
  }

  function bodyHeight() {
    const style = getComputedStyle(body);
    let height = body.getBoundingClientRect().height;
    if (style.boxSizing !== 'border-box') {
      for (const side of ['Top', 'Bottom']) {
        height -= (parseFloat(style['padding' + side]) || 0) + (parseFloat(style['border' + side + 'Width']) || 0);
      }
    }
    return height;
  }

  function step() {
    frame = 0;
    const h = hold;
    if (!h) return;
    const moved = scrollY() !== h.lastY;
    if (moved) movedAt = now();
    if (window.innerHeight !== h.vh || moved) {
      endHold(false);
      return;
    }
    if (now() > h.end) {
      endHold(true);
      return;
    }
    const control = findControl(h);
    if (control) {
      h.control = control;
      shift(topOf(control) - h.top);
    } else if (visible(h.card)) {
      shift(topOf(h.card) - h.cardTop);
    }
    frame = requestAnimationFrame(step);
  }

  function startHold(control) {
    endHold(false);
    if (control.closest(VIEWS_OWN_SCROLLERS) || scrollY() <= 0) return;
    const card = control.closest('.graph-box');
    hold = {
      control,
      key: keyOf(control),
      top: topOf(control),
      card,
      cardTop: card ? topOf(card) : 0,
      end: now() + HOLD_MS,
      minHeight: body.style.minHeight,
      vh: window.innerHeight,
      lastY: scrollY(),
    };
    // The page may not get shorter under the writer while the hold lasts.
    body.style.minHeight = bodyHeight() + 'px';
    frame = requestAnimationFrame(step);
  }

  function keepAnchor() {
    if (hold || !anchor) return;
    if (scrollY() !== anchor.y) movedAt = now();
    if (busy() || window.innerHeight !== anchor.vh || !visible(anchor.card)) {
      chooseWhenStill();
      return;
    }
    shift(topOf(anchor.card) - anchor.top);
  }

  function writerScrolls() {
    movedAt = now();
    if (hold) endHold(false);
    else chooseWhenStill();
  }

  // ---- what it watches ----

  const sizes = new ResizeObserver(keepAnchor);
  const watch = (node) => {
    if (node.nodeType === 1) sizes.observe(node);
  };
  const tracker = document.getElementById('trackerSection');
  const added = new MutationObserver((records) => {
    for (const record of records) record.addedNodes.forEach(watch);
  });
  for (const parent of [body, tracker]) {
    if (!parent) continue;
    Array.from(parent.children).forEach(watch);
    added.observe(parent, { childList: true });
  }

  document.addEventListener('pointerdown', (event) => {
    const control = event.target.closest ? event.target.closest(VIEWS_CONTROLS) : null;
    if (control) startHold(control);
    else writerScrolls();
  }, true);
  document.addEventListener('keydown', (event) => {
    const target = event.target && event.target.closest ? event.target : null;
    const control = target ? target.closest(VIEWS_CONTROLS) : null;
    if ((event.key === 'Enter' || event.key === ' ') && control) {
      startHold(control);
      return;
    }
    if (VIEWS_SCROLL_KEYS.includes(event.key) && !(target && target.closest(VIEWS_TEXT_FIELDS))) writerScrolls();
  }, true);
  window.addEventListener('wheel', (event) => {
    if (Math.abs(event.deltaY) > Math.abs(event.deltaX)) writerScrolls();
  }, { passive: true, capture: true });
  window.addEventListener('touchstart', () => {
    touching = true;
  }, { passive: true, capture: true });
  window.addEventListener('touchmove', writerScrolls, { passive: true, capture: true });
  for (const name of ['touchend', 'touchcancel']) {
    window.addEventListener(name, () => {
      touching = false;
      movedAt = now();
    }, { passive: true, capture: true });
  }
  window.addEventListener('scroll', () => {
    const at = scrollY();
    if (at === ownY) return;
    if ((hold && at === hold.lastY) || (anchor && at === anchor.y)) return;
    movedAt = now();
    if (hold) {
      if (!touching) endHold(false);
    } else {
      chooseWhenStill();
    }
  }, { passive: true });

  // Moves the page's own code asks for take over from the hold and the anchor.
  const programmatic = () => {
    movedAt = now();
    if (hold) endHold(false);
    else chooseWhenStill();
  };
  for (const name of ['scrollTo', 'scroll', 'scrollBy']) {
    const original = window[name];
    window[name] = function (...args) {
      programmatic();
      return original.apply(this, args);
    };
  }
  const intoView = Element.prototype.scrollIntoView;
  Element.prototype.scrollIntoView = function (...args) {
    programmatic();
    return intoView.apply(this, args);
  };
  const focus = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (options) {
    if (!(options && options.preventScroll)) programmatic();
    return focus.call(this, options);
  };
}
