'use strict';
// The panel's colour schemes: which names there are, how a stored name is
// read, and putting a scheme on the page (one class on the body) with its
// swatch marked in Settings → Appearance. The colours are in themes.css.

const THEME_NAMES = Object.freeze(['forest', 'parchment', 'midnight', 'plum', 'slate']);
const THEME_LABELS = Object.freeze({
  forest: 'Forest', parchment: 'Parchment', midnight: 'Midnight', plum: 'Plum', slate: 'Slate',
});
// The looks of earlier versions, by their old names.
const THEME_OLD_NAMES = Object.freeze({ bright: 'parchment', dark: 'forest' });
// A new panel, or a name this version does not know, shows Parchment.
const THEME_DEFAULT = 'parchment';

function normalizeThemeName(name) {
  if (typeof name !== 'string') return THEME_DEFAULT;
  if (Object.hasOwn(THEME_OLD_NAMES, name)) return THEME_OLD_NAMES[name];
  return THEME_NAMES.includes(name) ? name : THEME_DEFAULT;
}

// ---- on the page ----

function applyTheme(name) {
  const theme = normalizeThemeName(name);
  const body = document.body;
  for (const other of THEME_NAMES) body.classList.toggle('theme-' + other, other === theme);
  for (const swatch of document.querySelectorAll('.theme-swatch')) {
    const on = swatch.dataset.theme === theme;
    swatch.classList.toggle('active', on);
    swatch.setAttribute('aria-pressed', String(on));
  }
  const label = document.getElementById('lblCurrentTheme');
  if (label) label.textContent = THEME_LABELS[theme];
  // The page shows itself once it is in its scheme.
  document.documentElement.classList.remove('theme-pending');
  return theme;
}

// The five swatches, each drawn in its own scheme's background and accent.
function themesInitSwatches() {
  const holder = document.getElementById('themeSwatches');
  if (!holder) return;
  const label = document.getElementById('lblCurrentTheme');
  for (const name of THEME_NAMES) {
    const swatch = document.createElement('button');
    swatch.type = 'button';
    swatch.className = 'theme-swatch theme-' + name;
    swatch.dataset.theme = name;
    swatch.title = THEME_LABELS[name];
    swatch.setAttribute('aria-label', THEME_LABELS[name]);
    swatch.setAttribute('aria-pressed', 'false');
    const accent = document.createElement('span');
    accent.className = 'swatch-accent';
    accent.setAttribute('aria-hidden', 'true');
    swatch.appendChild(accent);
    swatch.addEventListener('click', () => {
      applyTheme(name);
      chrome.storage.local.set({ theme: name });
    });
    holder.insertBefore(swatch, label);
  }
}
