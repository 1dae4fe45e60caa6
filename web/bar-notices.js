'use strict';
// The bar's notices about the program itself: an update ready to restart
// into (or what a check for updates found), the offer to move the program
// into the Applications folder, and the first start's setup card. Like the
// rest of the bar it only draws: the bridge (chrome-shim) owns the state and
// runs the actions. Loaded before doc-bar.js, which places these parts.

// The editors the setup card offers, in order, and the permission each needs;
// Pages and Vellum are made for macOS alone.
const SETUP_EDITORS = Object.freeze([
  Object.freeze({ app: 'Word', ask: 'automation' }),
  Object.freeze({ app: 'Scrivener', ask: 'accessibility' }),
  Object.freeze({ app: 'Pages', ask: 'accessibility', macOnly: true }),
  Object.freeze({ app: 'Vellum', ask: 'accessibility', macOnly: true }),
  Object.freeze({ app: 'LibreOffice', ask: 'accessibility' }),
]);

const SETUP_CHECK_LINE = 'Tick Quillbrook in the window macOS opened (System Settings \u2192 Privacy & Security '
  + '\u2192 Accessibility), then click Done.';

// ---- pure pieces ----

// The move offer's words, by whether the program could update itself where it is.
function moveText(offer) {
  if (offer && offer.canUpdate === false) {
    return 'Quillbrook can\u2019t update itself from here (its disk image or Downloads). Move it to your '
      + 'Applications folder? It opens again by itself.';
  }
  return 'Quillbrook isn\u2019t in your Applications folder. Move it there? It opens again by itself.';
}

// The update notice: a version waiting for a restart comes before a check's note.
function updateNotice(updateReady, updateNote) {
  if (updateReady) return { text: `Quillbrook ${updateReady} is ready.`, restart: true };
  if (updateNote) return { text: updateNote, restart: false };
  return null;
}

// The editors to offer: where the program cannot control editors (this is
// not a Mac), none that runs on a Mac alone.
function setupEditorsHere(controlsEditors) {
  return SETUP_EDITORS.filter((editor) => controlsEditors || !editor.macOnly);
}

// The setup card's title and line for its state {step, editors, app, ask, said}.
function setupCardText(setup) {
  if (setup.step === 'pick') return { title: 'Where do you write?', line: '' };
  const title = setup.ask === 'automation'
    ? `Fix in ${setup.app} needs your OK for Quillbrook to control it.`
    : `Fix types into ${setup.app} for you, so macOS asks you to allow Quillbrook.`;
  if (setup.step === 'check') return { title, line: SETUP_CHECK_LINE };
  const line = setup.said || (setup.ask === 'automation' ? `Open ${setup.app}, then click Ask.` : '');
  return { title, line };
}

// What Word's probe answer (its error word, or none) means for the setup:
// what to say, what to count, and whether the setup ends.
function setupWordOutcome(error) {
  if (!error || error === 'not-open') return { said: null, count: ['setup_allowed', 'Word'], end: true };
  if (error === 'not-running') {
    return { said: 'Open Word first, then click Ask again.', count: ['setup_refused', 'WordNotRunning'], end: false };
  }
  if (error === 'automation') {
    return {
      said: 'Not allowed. In System Settings \u2192 Privacy & Security \u2192 Automation, tick Microsoft Word under Quillbrook.',
      count: ['setup_refused', 'WordAutomation'],
      end: false,
    };
  }
  return { said: 'Couldn\u2019t reach Word. Fix asks again when you use it.', count: ['setup_refused', 'WordOther'], end: false };
}

// The error word of the probe's answer text ({error?}); a failed call counts as its error text.
function setupWordError(answer, failure) {
  if (failure !== undefined) return String(failure);
  try {
    const parsed = JSON.parse(answer);
    return parsed && typeof parsed.error === 'string' ? parsed.error : null;
  } catch {
    return 'no answer';
  }
}

// ---- drawing (with the document bar's element helper) ----

function barNoticeButton(className, text, onClick) {
  const button = docBarElement('button', className, text);
  button.type = 'button';
  button.addEventListener('click', onClick);
  return button;
}

// The setup card's buttons for its step, with the bridge's actions.
function setupButtons(setup, act) {
  if (setup.step === 'pick') {
    return [
      ...setup.editors.map((editor) => barNoticeButton('', editor.app, () => act.setupPick(editor))),
      barNoticeButton('', 'Somewhere else', () => act.setupElsewhere()),
      barNoticeButton('', 'Not now', () => act.setupNotNow()),
    ];
  }
  if (setup.step === 'check') return [barNoticeButton('', 'Done', () => act.setupCheckAccessibility())];
  const ask = setup.ask === 'automation'
    ? barNoticeButton('', 'Ask', () => act.setupAskWord())
    : barNoticeButton('', 'Allow', () => act.setupAskAccessibility());
  return [ask, barNoticeButton('', 'Later', () => act.setupLater())];
}

// The bar's parts for these notices, in the bar's order (doc-bar.js).
const BAR_NOTICE_PARTS = [
  {
    name: 'update',
    make(act) {
      const notice = docBarElement('div', 'qb-bar-notice qb-bar-update');
      notice.setAttribute('role', 'status');
      notice.append(docBarElement('div', 'qb-bar-notice-text'),
        barNoticeButton('qb-bar-restart', 'Restart', () => act.restartToUpdate()),
        barNoticeButton('qb-bar-update-ok', 'OK', () => act.dismissUpdateNote()));
      return notice;
    },
    draw(notice, state) {
      const shown = updateNotice(state.updateReady, state.updateNote);
      notice.hidden = !shown;
      if (!shown) return;
      notice.querySelector('.qb-bar-notice-text').textContent = shown.text;
      notice.querySelector('.qb-bar-restart').hidden = !shown.restart;
      notice.querySelector('.qb-bar-update-ok').hidden = shown.restart;
    },
  },
  {
    name: 'move',
    make(act) {
      const offer = docBarElement('div', 'qb-bar-notice qb-bar-move');
      offer.setAttribute('role', 'group');
      offer.setAttribute('aria-label', 'Move Quillbrook');
      const buttons = docBarElement('div', 'qb-bar-notice-buttons');
      buttons.append(barNoticeButton('qb-bar-move-now', 'Move', () => act.moveApp()),
        barNoticeButton('qb-bar-move-later', 'Not now', () => act.moveLater()),
        barNoticeButton('qb-bar-move-never', 'Never ask', () => act.moveNever()));
      offer.append(docBarElement('div', 'qb-bar-notice-text'), buttons);
      return offer;
    },
    draw(offer, state) {
      offer.hidden = !state.moveOffer;
      if (!state.moveOffer) return;
      offer.querySelector('.qb-bar-notice-text').textContent = state.movingApp
        ? 'Moving Quillbrook to Applications\u2026'
        : moveText(state.moveOffer);
      offer.querySelector('.qb-bar-notice-buttons').hidden = state.movingApp;
    },
  },
  {
    name: 'setup',
    make() {
      const card = docBarElement('div', 'qb-bar-notice qb-bar-setup');
      card.setAttribute('role', 'group');
      card.setAttribute('aria-label', 'Set up Quillbrook');
      card.append(docBarElement('div', 'qb-bar-setup-title'), docBarElement('div', 'qb-bar-setup-line'),
        docBarElement('div', 'qb-bar-notice-buttons'));
      return card;
    },
    // Hidden while the move offer shows: the program opens again after the
    // move, still to be set up.
    draw(card, state, act) {
      const setup = state.setup;
      card.hidden = !setup || Boolean(state.moveOffer);
      if (card.hidden) return;
      const text = setupCardText(setup);
      card.querySelector('.qb-bar-setup-title').textContent = text.title;
      const line = card.querySelector('.qb-bar-setup-line');
      line.textContent = text.line;
      line.hidden = !text.line;
      // New buttons for a new step only, so a press is never lost to a redraw.
      const buttons = card.querySelector('.qb-bar-notice-buttons');
      const step = `${setup.step}|${setup.app || ''}`;
      if (buttons.dataset.step !== step) {
        buttons.replaceChildren(...setupButtons(setup, act));
        buttons.dataset.step = step;
      }
    },
  },
];
