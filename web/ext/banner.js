'use strict';
// The banners above the cards (a record beaten, badges earned): a title in
// bold, a line or two, and a row of buttons. Every text is set as text.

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
  banner.replaceChildren(body, row);
  banner.hidden = false;
}

function hideBanner(banner) {
  banner.hidden = true;
  banner.replaceChildren();
}
