'use strict';
// The questions asked after a finding is ignored in its place: for Grammar,
// whether the writer wants to tell us it is not a slip (the sentence is sent
// only when they press "Send it"); for the Spell check, whether the word is
// their own, to go in the book's Glossary. Each can be turned off for good
// with "Don't ask again". "No thanks" has the focus, so Enter never sends a
// sentence of the book.

const GRAMMAR_SEND_NEVER = 'grammarSendNever';
const SPELL_OWN_NEVER = 'spellOwnNever';
const GRAMMAR_SENTENCE_MAX = 1000;
const SPELL_OWN_MAX = 60;
const GLOSSARY_MEANING_MAX = 500;
// A sentence's end: its marks, then any closing quotes or brackets.
const GRAMMAR_SENTENCE_END_RE = /[.!?\u2026]+[\u201d\u2019"')\]]*/g;

// ---- pure ----

// The sentence a finding stands in: within its paragraph, from after the last
// end before it to the next end after it, trimmed and at most 1,000
// characters; null when that doesn't hold the finding's words.
function grammarSentence(text, start, end) {
  const from = text.lastIndexOf('\n', start - 1) + 1;
  const newline = text.indexOf('\n', end);
  const to = newline < 0 ? text.length : newline;
  let begin = from;
  let stop = to;
  GRAMMAR_SENTENCE_END_RE.lastIndex = 0;
  const paragraph = text.slice(from, to);
  for (const m of paragraph.matchAll(GRAMMAR_SENTENCE_END_RE)) {
    const at = from + m.index;
    const after = at + m[0].length;
    if (after <= start) begin = after;
    else if (at >= end) {
      stop = after;
      break;
    }
  }
  const words = text.slice(start, end).trim();
  const sentence = text.slice(begin, stop).trim().slice(0, GRAMMAR_SENTENCE_MAX);
  return words !== '' && sentence.includes(words) ? sentence : null;
}

// Whether a place lies in a character's dialogue.
function inDialogue(ranges, start) {
  return ranges.some((r) => r.start <= start && start < r.end);
}

// What "Send it" posts: exactly these keys.
function grammarSendBody(rule, sentence, word, version) {
  return { action: 'send', check: 'grammar', rule, sentence, word, app: 'desktop', version };
}

// The word a Spell check finding could add to the Glossary, or null: not
// empty, at most 60 characters, with a letter, not in the Glossary already.
function spellOwnWordOf(raw, glossary) {
  const word = String(raw || '').trim();
  if (word === '' || [...word].length > SPELL_OWN_MAX || !/\p{L}/u.test(word)) return null;
  const lower = word.toLowerCase();
  const known = (Array.isArray(glossary) ? glossary : []).some((e) => e && typeof e.word === 'string' && e.word.toLowerCase() === lower);
  return known ? null : word;
}

// The Glossary with a word added (null when it can't take it) or its meaning set.
function glossaryWithWord(glossary, word, meaning) {
  const list = Array.isArray(glossary) ? glossary : [];
  const lower = word.toLowerCase();
  const at = list.findIndex((e) => e && typeof e.word === 'string' && e.word.toLowerCase() === lower);
  if (at < 0) {
    if (list.length >= 500) return null;
    return [...list, { word, def: meaning || '', accepted: Boolean(meaning), also: [] }];
  }
  if (meaning === undefined) return list;
  return list.map((e, i) => (i === at ? { ...e, def: meaning, accepted: meaning !== '' || e.accepted === true } : e));
}

function glossaryMeaningOf(raw) {
  return [...String(raw || '').trim()].slice(0, GLOSSARY_MEANING_MAX).join('');
}

// ---- the dialog ----

let findingsDialogShown = null;

function closeFindingsDialog() {
  if (!findingsDialogShown) return;
  const { backdrop, returnTo } = findingsDialogShown;
  findingsDialogShown = null;
  backdrop.remove();
  if (returnTo && document.contains(returnTo)) returnTo.focus({ preventScroll: true });
}

// A small dialog over the panel: a title, its lines, an optional text box,
// files shown as text ({name, text}: each in a scrolling box under its name)
// and its buttons ({label, run, focus, main}); Escape, the backdrop or ×
// close it. Shows one at a time; a new one takes the old one's place.
function showFindingsDialog({ title, lines = [], quote = null, input = null, texts = [], buttons = [] }) {
  const returnTo = findingsDialogShown ? findingsDialogShown.returnTo : document.activeElement;
  if (findingsDialogShown) {
    findingsDialogShown.backdrop.remove();
    findingsDialogShown = null;
  }
  const backdrop = document.createElement('div');
  backdrop.className = 'pa-dialog-backdrop';
  const box = document.createElement('div');
  box.className = 'pa-dialog';
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-label', title);
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'pa-dialog-x';
  close.setAttribute('aria-label', 'Close');
  close.textContent = '\u00d7';
  close.addEventListener('click', closeFindingsDialog);
  const heading = document.createElement('h3');
  heading.className = 'pa-dialog-title';
  heading.textContent = title;
  box.append(close, heading);
  for (const line of lines) {
    const p = document.createElement('p');
    p.textContent = line;
    box.append(p);
  }
  if (quote !== null) {
    const q = document.createElement('blockquote');
    q.className = 'pa-dialog-quote';
    q.textContent = quote;
    box.append(q);
  }
  for (const shown of texts) {
    const name = document.createElement('h4');
    name.className = 'pa-dialog-name';
    name.textContent = shown.name;
    const body = document.createElement('pre');
    body.className = 'pa-dialog-text';
    body.tabIndex = 0;
    body.setAttribute('aria-label', shown.name);
    body.textContent = shown.text;
    box.append(name, body);
  }
  let field = null;
  if (input) {
    field = document.createElement('textarea');
    field.className = 'pa-dialog-input';
    field.rows = 3;
    field.maxLength = GLOSSARY_MEANING_MAX;
    field.placeholder = input.placeholder;
    field.setAttribute('aria-label', input.placeholder);
    field.value = input.value || '';
    box.append(field);
  }
  const row = document.createElement('div');
  row.className = 'pa-dialog-buttons';
  let focus = null;
  for (const b of buttons) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = b.main ? 'pa-main-btn' : b.link ? 'pa-link-btn' : 'pa-dialog-btn';
    button.textContent = b.label;
    button.addEventListener('click', () => b.run(field ? field.value : undefined));
    row.append(button);
    if (b.focus) focus = button;
  }
  box.append(row);
  backdrop.append(box);
  backdrop.addEventListener('click', (event) => {
    if (event.target === backdrop) closeFindingsDialog();
  });
  backdrop.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      closeFindingsDialog();
    }
  });
  document.body.append(backdrop);
  findingsDialogShown = { backdrop, returnTo };
  (focus || field || close).focus({ preventScroll: true });
  return box;
}

function findingsNever(setting) {
  return new Promise((resolve) => chrome.storage.local.get([setting], (got) => resolve(Boolean(got && got[setting]))));
}

function dontAskAgain(setting) {
  return { label: 'Don\u2019t ask again', link: true, run: () => {
    chrome.storage.local.set({ [setting]: true });
    closeFindingsDialog();
  } };
}

const closeButton = (focus) => ({ label: 'Close', run: closeFindingsDialog, focus });

// ---- "Not a slip?" ----

// The Grammar finding at a place, with its rule; null when there is none.
function grammarFindingAt(text, start, end) {
  let found = [];
  try {
    found = locateProseFindings(text, 'grammar', {}, findingOpts('grammar'));
  } catch (e) {
    return null;
  }
  return found.find((g) => g.start === start && g.end === end && typeof g.rule === 'string' && g.rule !== '') || null;
}

// After a Grammar finding was ignored here: offer to tell us it is not a slip.
async function grammarSendAsk(f) {
  const text = findingText();
  if (!f || text === null || await findingsNever(GRAMMAR_SEND_NEVER)) return;
  const g = grammarFindingAt(text, f.start, f.end);
  if (!g || g.dialogue === true || inDialogue(proseDialogueRanges(text), g.start)) return;
  const sentence = grammarSentence(text, g.start, g.end);
  if (sentence === null) return;
  const body = grammarSendBody(g.rule, sentence, text.slice(g.start, g.end), window.__quilmoAppVersion || '');
  showFindingsDialog({
    title: 'Not a slip? Tell us it\u2019s wrong',
    lines: ['Send this sentence to Quillbrook, so Grammar stops flagging it for every writer. Only this sentence is sent.'],
    quote: `\u201c${sentence}\u201d`,
    buttons: [
      { label: 'Send it', main: true, run: () => grammarSend(body) },
      { label: 'No thanks', focus: true, run: closeFindingsDialog },
      dontAskAgain(GRAMMAR_SEND_NEVER),
    ],
  });
}

async function grammarSend(body) {
  const answer = await sitePost('slips', body);
  const sent = answer.ok && answer.value !== null && typeof answer.value === 'object' && answer.value.ok === true;
  showFindingsDialog(sent
    ? { title: 'Sent \u2013 thank you', lines: ['It helps Grammar flag less that isn\u2019t wrong, for every writer.'], buttons: [closeButton(true)] }
    : { title: 'Couldn\u2019t send it', lines: ['Quillbrook couldn\u2019t be reached just now. It\u2019s still ignored here.'], buttons: [closeButton(true)] });
}

// ---- "Your own word?" ----

// After a Spell check finding was ignored here: offer to add the word to the Glossary.
async function spellOwnAsk(f) {
  if (!f || !docValues || await findingsNever(SPELL_OWN_NEVER)) return;
  const word = spellOwnWordOf(f.word, docValues.glossary);
  if (word === null) return;
  showFindingsDialog({
    title: 'Your own word?',
    lines: [`Add \u201c${word}\u201d to the Glossary, and the Spell check leaves it alone in this book.`],
    buttons: [
      { label: 'Add it', main: true, run: () => spellOwnAdd(word) },
      { label: 'No thanks', focus: true, run: closeFindingsDialog },
      dontAskAgain(SPELL_OWN_NEVER),
    ],
  });
}

function glossarySave(next) {
  if (!next || !docValues) return false;
  docValues.glossary = cleanGlossary(next);
  saveState();
  rerenderProseAnalysis();
  return true;
}

function glossaryEntry(word) {
  const lower = word.toLowerCase();
  return ((docValues && docValues.glossary) || []).find((e) => e.word.toLowerCase() === lower) || null;
}

function openGlossaryAt(word) {
  closeFindingsDialog();
  proseCallIf('openGlossaryEntry', word);
  const box = document.getElementById('glossaryBox');
  if (box) box.scrollIntoView({ block: 'nearest' });
}

function spellOwnAdd(word) {
  if (!glossarySave(glossaryWithWord(docValues && docValues.glossary, word))) {
    showFindingsDialog({ title: 'Couldn\u2019t add it', lines: ['It\u2019s still ignored here.'], buttons: [closeButton(true)] });
    return;
  }
  const entry = glossaryEntry(word);
  showFindingsDialog({
    title: 'Added',
    lines: [`\u201c${word}\u201d is in the Glossary. What does it mean?`],
    input: { placeholder: 'What it means (you can leave it)', value: entry ? entry.def : '' },
    buttons: [
      { label: 'Save', main: true, run: (meaning) => spellOwnSaveMeaning(word, meaning) },
      closeButton(false),
      { label: 'Open the Glossary', link: true, run: () => openGlossaryAt(word) },
    ],
  });
}

function spellOwnSaveMeaning(word, raw) {
  const meaning = glossaryMeaningOf(raw);
  glossarySave(glossaryWithWord(docValues && docValues.glossary, word, meaning));
  showFindingsDialog({
    title: 'Saved',
    lines: [meaning ? `\u201c${word}\u201d and its meaning are in the Glossary.` : `\u201c${word}\u201d is in the Glossary.`],
    buttons: [closeButton(true), { label: 'Open the Glossary', link: true, run: () => openGlossaryAt(word) }],
  });
}
