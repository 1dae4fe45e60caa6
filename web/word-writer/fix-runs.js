'use strict';
// Carrying the changes out in the writer's editor. Each run takes the
// editor as an object of operations, so it can run against any editor:
// `text()` (its whole text, or null), `replace(start, len, old, with,
// chars)` ("done" or the editor's word) and `show(change)` (whether the
// change's scene or chapter is shown now); or, for editors changed one
// paragraph at a time, one replace operation. A run stops at the first
// change that is not as meant.

const WW_TWICE = 'the same paragraph twice';

// A word of the editor that stops a run, as the run's answer says it.
function wwHalt(word) {
  if (word === 'undone') return { stopped: 'mismatch', undone: true };
  if (word === 'mismatch') return { stopped: 'mismatch', undone: false, restored: false };
  return { stopped: word, undone: false };
}

// A place in the text before a pass, moved by the changes made before it.
function wwMoved(place, shifts) {
  let moved = place;
  for (const shift of shifts) if (shift.at < place) moved += shift.by;
  return moved;
}

// The text before a pass with each made change's middle replaced, from the
// last place to the first.
function wwMeant(before, made) {
  let meant = before;
  for (const { change, place } of [...made].sort((a, b) => b.place - a.place)) {
    meant = meant.slice(0, place + change.prefix) + change.mid + meant.slice(place + change.expected.length - change.suffix);
  }
  return meant;
}

async function editorFixRun(paragraphs, edits, editor) {
  const { changes, refused } = wordFixChanges(paragraphs, edits);
  const done = [];
  const twice = wwTwice(paragraphs, changes);
  for (const change of twice) wwRefuse(refused, change, WW_TWICE);
  let pending = changes.filter((c) => !twice.has(c));
  let showings = 0;
  while (pending.length > 0) {
    const text = await editor.text();
    if (text == null) return { done, refused, stopped: 'not-open', undone: false };
    const once = editorFinder(paragraphs, text, { unique: true });
    const any = editorFinder(paragraphs, text, {});
    const found = [];
    pending = pending.filter((change) => {
      const place = once(change.n, change.expected);
      if (place >= 0) found.push({ change, place });
      else if (any(change.n, change.expected) >= 0) {
        wwRefuse(refused, change, WW_TWICE);
        return false;
      }
      return true;
    });
    if (found.length === 0) {
      if (pending.length === 0) break;
      showings++;
      if (showings > changes.length || !(await editor.show(pending[0]))) {
        return { done, refused, stopped: 'changed', undone: false };
      }
      continue;
    }
    found.sort((a, b) => b.place - a.place);
    let chars = text.length;
    const made = [];
    const shifts = [];
    let halt = null;
    for (const { change, place } of found) {
      const { expected, prefix, suffix, mid } = change;
      const old = expected.slice(prefix, expected.length - suffix);
      const word = await editor.replace(place + prefix, old.length, old, mid, chars);
      if (word !== 'done') {
        halt = wwHalt(word);
        break;
      }
      chars += mid.length - old.length;
      shifts.push({ at: place, by: mid.length - old.length });
      made.push({ change, place });
      done.push(...change.targets);
    }
    if (made.length > 0) {
      const back = await editor.text();
      const right = back != null && back.length === chars
        && made.every(({ change, place }) => back.startsWith(change.want, wwMoved(place, shifts)));
      if (!right) {
        const restored = await editorPutBack(editor, text, back, made, shifts, done);
        return { done, refused, stopped: 'mismatch', undone: false, restored };
      }
    }
    if (halt) return { done, refused, ...halt };
    const passed = new Set(found.map((f) => f.change));
    pending = pending.filter((c) => !passed.has(c));
  }
  return { done, refused, stopped: null, undone: false };
}

// After a read-back that is not as meant: when all of the difference lies in
// one changed paragraph, types that paragraph back as it read, by its
// smallest difference, and reads the text again. Whether it was put back;
// its targets then leave `done`.
async function editorPutBack(editor, before, back, made, shifts, done) {
  try {
    if (back == null) return false;
    const meant = wwMeant(before, made);
    const { prefix: same, suffix: sameEnd } = paraChange(meant, back);
    const wrong = made.find(({ change, place }) => {
      const at = wwMoved(place, shifts);
      return at <= same && at + change.want.length >= meant.length - sameEnd;
    });
    if (!wrong) return false;
    const { change } = wrong;
    const at = wwMoved(wrong.place, shifts);
    const now = back.slice(at, at + change.want.length + back.length - meant.length);
    const d = paraChange(now, change.expected);
    const word = await editor.replace(at + d.prefix, d.oldMid, now.slice(d.prefix, now.length - d.suffix), d.newMid, back.length);
    if (word !== 'done') return false;
    const again = await editor.text();
    if (again !== meant.slice(0, at) + change.expected + meant.slice(at + change.want.length)) return false;
    for (const target of change.targets) {
      const i = done.indexOf(target);
      if (i >= 0) done.splice(i, 1);
    }
    return true;
  } catch (e) {
    return false;
  }
}

// For editors changed one paragraph at a time (by its index from 0 and its
// text): "split" refuses the change, "typed" notes it for the check against
// the saved file afterwards, and any other word but "done" stops the run.
async function paraFixRun(paragraphs, edits, replace) {
  const { changes, refused } = wordFixChanges(paragraphs, edits);
  const done = [];
  const typed = [];
  const twice = wwTwice(paragraphs, changes);
  for (const change of changes) {
    if (twice.has(change)) {
      wwRefuse(refused, change, WW_TWICE);
      continue;
    }
    const { n, expected, prefix, suffix, mid } = change;
    const word = await replace(n - 1, expected, prefix, expected.length - prefix - suffix, mid);
    if (word === 'split') {
      wwRefuse(refused, change, 'a page break');
      continue;
    }
    if (word === 'typed') typed.push(change);
    else if (word !== 'done') return { done, refused, typed, ...wwHalt(word) };
    done.push(...change.targets);
  }
  return { done, refused, typed, stopped: null, undone: false };
}

// Whether the saved file's paragraphs read as the typed changes meant: the
// paragraphs before with each typed change made, and nothing else changed.
function seenFixCheck(before, after, typed) {
  if (!Array.isArray(before) || !Array.isArray(after) || before.length !== after.length) return false;
  const meant = before.slice();
  for (const change of typed) {
    if (meant[change.n - 1] !== change.expected) return false;
    meant[change.n - 1] = change.want;
  }
  return meant.every((text, i) => text === after[i]);
}
