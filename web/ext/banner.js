'use strict';
// The banners above the cards (a record beaten, badges earned, a moment): a
// title in bold, a line or two, and a row of buttons. Every text is set as
// text. They take turns, so Today's card stays in view on a short screen.

// In the order they take their turns: only the first with something to say
// shows; the next shows once it is dismissed or closed.
const BANNER_TURNS = Object.freeze(['celebrationBanner', 'achievementBanner', 'momentBox']);

// An element with its properties set and its children (elements or text) appended.
function panelEl(tag, props = {}, children = []) {
  const el = document.createElement(tag);
  Object.assign(el, props);
  el.append(...children);
  return el;
}

function panelButton(className, text, action, title) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.textContent = text;
  if (title) {
    button.title = title;
    button.setAttribute('aria-label', title);
  }
  button.addEventListener('click', action);
  return button;
}

// words: {title, lines: [{text, dim}]}; buttons: elements from panelButton.
function showBanner(banner, words, buttons) {
  const body = document.createElement('div');
  body.className = 'banner-body';
  const title = document.createElement('div');
  title.className = 'banner-title';
  title.textContent = words.title;
  body.append(title);
  for (const line of words.lines) {
    if (!line.text) continue;
    const div = document.createElement('div');
    if (line.dim) div.className = 'dim';
    div.textContent = line.text;
    body.append(div);
  }
  const row = document.createElement('div');
  row.className = 'banner-buttons';
  row.append(...buttons);
  fillBanner(banner, [body, row]);
}

function fillBanner(banner, nodes) {
  banner.replaceChildren(...nodes);
  bannersTakeTurns();
}

function hideBanner(banner) {
  banner.replaceChildren();
  bannersTakeTurns();
}

function bannersTakeTurns() {
  let shown = false;
  for (const id of BANNER_TURNS) {
    const banner = document.getElementById(id);
    if (!banner) continue;
    const full = banner.firstChild !== null;
    banner.hidden = !full || shown;
    shown = shown || full;
  }
}
