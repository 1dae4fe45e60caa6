'use strict';
// The sentence the panel shows after a Fix, from the run's answer: how many
// were fixed, where it stopped and why, the edits refused, and whether the
// writer has to save in the editor to see the changes here. On Linux the
// desktop's own switch replaces the Mac's settings pane.

// Stop sentences by the editor's word; `mismatch` is worded by wwMismatch.
const WW_STOPS = Object.freeze({
  'not-running': (name) => `Open it in ${name} to use Fix: ${name} has to have your document open.`,
  'not-open': (name) => `Open it in ${name} to use Fix: ${name} has to have your document open.`,
  automation: () => 'Allow Quillbrook to control Microsoft Word under Privacy & Security → Automation, then Fix again.',
  changed: (name) => `This one changed in ${name} since Quillbrook read your document: save in ${name}, then Check again.`,
  file: () => 'Your document changed since the checks read it: Check again.',
  tracking: () => 'Track Changes is on in Word, and Quillbrook can’t read past its markup here: turn it off, or fix it by hand.',
  split: (name) => `It runs over a page break in ${name}: fix it by hand.`,
  'openoffice-many': () => 'Fix works in OpenOffice with only this document open: close the others, or fix it by hand.',
  asleep: (name) => `Click in your document in ${name}, then Fix again.`,
  accessibility: (name, platform) => (platform === 'linux'
    ? `Turn on your desktop’s accessibility support, then close and reopen ${name} and Fix again.`
    : 'Allow Quillbrook under System Settings → Privacy & Security → Accessibility, then Fix again.'),
  'not-placed': (name) => `Fix couldn’t put the cursor on it in ${name}, so nothing changed: fix it there by hand.`,
  mismatch: null,
});

function wwMismatch(answer, name) {
  if (answer.undone) return `${name} didn’t make the change as meant, so it was taken back: fix it by hand.`;
  if (answer.restored === true) {
    return `${name} didn’t make the change as meant, so that paragraph was put back and nothing saved: fix it by hand.`;
  }
  return `${name} didn’t make the change as meant${answer.restored === false ? ', and nothing was saved' : ''}`
    + `: look at the paragraph in ${name}, and use ${name}’s Undo if it changed.`;
}

function wwIsStop(word) {
  return typeof word === 'string' && Object.prototype.hasOwnProperty.call(WW_STOPS, word);
}

// " 2 are in a paragraph with a table, a link: fix them in Word.", or ''.
function wwRefusedClause(refused, name) {
  if (refused.length === 0) return '';
  const one = refused.length === 1;
  const reasons = [...new Set(refused.map((r) => r.why))].slice(0, 3).join(', ');
  return ` ${refused.length} ${one ? 'is' : 'are'} in a paragraph with ${reasons}: fix ${one ? 'it' : 'them'} in ${name}.`;
}

function wordFixNote(answer, name, platform) {
  const editor = typeof name === 'string' && name !== '' ? name : 'Word';
  const done = Array.isArray(answer.done) ? answer.done : [];
  const refused = Array.isArray(answer.refused) ? answer.refused : [];
  const fixed = new Set(done.map((target) => String(target).split('\u0000').slice(0, 2).join('\u0000'))).size;
  const error = answer.error == null ? null : String(answer.error);
  if (error !== null && !wwIsStop(error)) return { text: `Couldn’t reach ${editor}: ${error}`, ok: false };
  const word = answer.stopped || error;
  let stop = null;
  if (word === 'mismatch') stop = wwMismatch(answer, editor);
  else if (wwIsStop(word)) stop = WW_STOPS[word](editor, platform);
  else if (word) stop = `Couldn’t reach ${editor}: ${word}`;
  const clause = wwRefusedClause(refused, editor);
  if (fixed === 0) {
    if (stop) return { text: stop, ok: false };
    if (clause) return { text: `Nothing fixed here:${clause}`, ok: false };
    return { text: 'Nothing to fix here now: Check again.', ok: false };
  }
  const unsaved = answer.saved !== true && !(word === 'mismatch' && !answer.undone && answer.restored !== true);
  const text = (fixed === 1 ? `Fixed in ${editor}.` : `Fixed ${fixed} in ${editor}.`)
    + (stop ? ` Then stopped: ${stop}` : '')
    + clause
    + (unsaved ? ` Save in ${editor} to see it here.` : '');
  return { text, ok: answer.saved === true };
}
