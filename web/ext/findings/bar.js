'use strict';
// The finding bar at the foot of the panel: which finding is shown, one of
// how many, its note, and the buttons to step back and forth, ignore this one
// here, say whose line it is, and close. It draws whatever the page event
// "quilmo-finding" carries (null: the bar goes); its buttons call
// __quilmoFindingNav.

const FINDING_BAR_ID = 'findingBar';

// The bar as plain nodes, from its content.
function findingBarNodes(c) {
  const nav = (what, label, attrs = {}) => pa('button', {
    type: 'button', class: 'fb-btn', 'data-nav': what, ...attrs,
  }, label);
  const second = [
    c.canFix ? nav('fix', 'Fix') : null,
    c.canUndo ? nav('undo', 'Undo') : null,
    c.noteAction ? nav('note-act', c.noteAction) : null,
    c.canIgnore ? nav('ignore', 'Ignore', { title: 'Ignore this one, here: it counts again if you rewrite the words around it' }) : null,
    c.canSay ? nav('yes', 'Theirs', { title: 'Yes, this line is theirs' }) : null,
    c.canSay ? nav('no', 'Not theirs', { title: 'No, someone else says this line' }) : null,
  ].filter(Boolean);
  // The note is a note to assistive technology too, so it is read out with the bar.
  let note = c.note ? pa('span', { class: 'fb-note', id: 'findingBarNote', role: 'note' }, c.note) : null;
  if (Array.isArray(c.tries) && c.tries.length > 0) {
    note = pa('span', { class: 'fb-note', id: 'findingBarNote', role: 'note' }, 'Try ', c.tries.map((verb, i) => [i > 0 ? ', ' : null,
      pa('button', { type: 'button', class: 'fb-try', 'data-nav': 'try', 'data-verb': verb, title: `Put \u201c${verb}\u201d in the text` }, verb)]));
  }
  return [
    pa('div', { class: 'fb-row' },
      pa('div', { class: 'fb-words' }, pa('strong', { class: 'fb-title' }, c.title), c.label ? pa('span', { class: 'fb-label', id: 'findingBarLabel', role: 'note' }, c.label) : null, note),
      pa('div', { class: 'fb-steps' },
        nav('prev', '\u2039', { 'aria-label': 'Previous', title: 'Previous' }),
        pa('span', { class: 'fb-at', id: 'findingBarAt', role: 'status' }, `${paNum(c.at)} of ${paNum(c.total)}`),
        nav('next', '\u203a', { 'aria-label': 'Next', title: 'Next' }),
        nav('close', '\u00d7', { 'aria-label': 'Close', title: 'Close', class: 'fb-btn fb-close' }))),
    second.length > 0 ? pa('div', { class: 'fb-row fb-actions' }, second) : null,
  ];
}

function findingBarElement() {
  let bar = document.getElementById(FINDING_BAR_ID);
  if (bar) return bar;
  bar = document.createElement('div');
  bar.id = FINDING_BAR_ID;
  bar.className = 'finding-bar';
  bar.setAttribute('role', 'toolbar');
  bar.setAttribute('aria-label', 'What the check found');
  bar.hidden = true;
  bar.addEventListener('click', (event) => {
    const button = event.target.closest('[data-nav]');
    if (!button) return;
    __quilmoFindingNav(button.dataset.nav, button.dataset.verb);
  });
  document.body.appendChild(bar);
  return bar;
}

function showFindingBar(content) {
  if (!content && !document.getElementById(FINDING_BAR_ID)) return;
  const bar = findingBarElement();
  const focused = bar.contains(document.activeElement) ? document.activeElement.dataset.nav : null;
  if (!content) {
    bar.hidden = true;
    bar.replaceChildren();
    document.body.classList.remove('has-finding-bar');
    return;
  }
  bar.replaceChildren(...findingBarNodes(content).filter(Boolean).map((node) => paMake(node)));
  bar.hidden = false;
  document.body.classList.add('has-finding-bar');
  // The button pressed keeps the focus, so Next can be pressed again and again.
  if (focused) {
    const again = bar.querySelector(`[data-nav="${focused}"]`);
    if (again) again.focus({ preventScroll: true });
  }
}

function findingsStart() {
  window.addEventListener('quilmo-finding', (event) => showFindingBar(event.detail));
  // Another document coming in takes the bar down.
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    jumpCursor.clear();
    findingFocus.text = null;
    clearFinding();
  };
  fixStart();
}
