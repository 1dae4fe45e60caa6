'use strict';
// The Write tab's quick bar: its buttons each show or hide their own panel
// under the bar (several may be open), and the Focus panel hands over to
// the bridge's Focus Mode.

const QUICK_PANELS = Object.freeze({
  sprint: Object.freeze({ button: 'btnQuickSprint', panel: 'sprintPanel' }),
  focus: Object.freeze({ button: 'btnQuickFocus', panel: 'focusModeWrap' }),
  synonyms: Object.freeze({ button: 'btnQuickSynonyms', panel: 'synonymPanel' }),
});

function quickBarOpen(name, open) {
  const { button, panel } = QUICK_PANELS[name];
  const el = document.getElementById(panel);
  el.hidden = !open;
  const btn = document.getElementById(button);
  btn.classList.toggle('active', open);
  btn.setAttribute('aria-expanded', String(open));
  if (open && name === 'synonyms') {
    const field = el.querySelector('input');
    if (field) field.focus();
  }
}

// Focus Mode for the shown document (the bridge says in the bar when it
// cannot start), counted for the badges.
async function quickBarEnterFocus() {
  if (!currentDocKey) return;
  const tabs = await chrome.tabs.query({ active: true, currentWindow: true });
  const tab = Array.isArray(tabs) ? tabs[0] : undefined;
  await chrome.runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE', tabId: tab ? tab.id : undefined });
  if (typeof noteFocusSession === 'function') noteFocusSession();
}

function quickBarStart() {
  for (const name of Object.keys(QUICK_PANELS)) {
    const button = document.getElementById(QUICK_PANELS[name].button);
    button.addEventListener('click', () => {
      quickBarOpen(name, document.getElementById(QUICK_PANELS[name].panel).hidden);
    });
  }
  synonymPanelStart();
  document.getElementById('btnFocusMode').addEventListener('click', () => {
    quickBarEnterFocus().catch((e) => console.error(e));
  });
}
