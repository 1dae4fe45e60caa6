'use strict';
// Other cards' ways into the text: a matrix cell's mentions, a character's
// lines of dialogue (with the writer's answer whose line it is), a sheet's
// looks, notes to self, comments, places and glossary words. Each steps
// through its places with the finding bar, named its own way; the cards
// themselves say which character or part is in focus.

const LINES_SAID_KEPT = 1000;
const LINES_NOT_SAID_NAMES = 10;
const COMMENT_SHOWN_MAX = 120;

let mentionFocus = null; // {name, range, label, noAliases}: the matrix cell stepped through
let linesFocus = null; // the character whose lines are shown

// ---- pure ----

// A comment's text as the bar shows it: past 120 characters, the first 118, trimmed, and "…".
function commentShown(text) {
  const chars = [...String(text || '')];
  return chars.length > COMMENT_SHOWN_MAX ? `${chars.slice(0, COMMENT_SHOWN_MAX - 2).join('').trim()}\u2026` : chars.join('');
}

// The last `max` entries of a map, in order.
function lastOf(map, max) {
  const keys = Object.keys(map);
  return keys.length <= max ? map : Object.fromEntries(keys.slice(-max).map((k) => [k, map[k]]));
}

// The writer's answer about a line: theirs (said, moved to the end, and they
// leave its not-said list) or not theirs (no longer said to be theirs, and
// added to its not-said list, the last 10 names kept). Both keep the latest 1,000 codes.
function linksWithAnswer(links, name, code, theirs) {
  const said = { ...((links && links.said) || {}) };
  const notSaid = { ...((links && links.notSaid) || {}) };
  if (theirs) {
    delete said[code];
    said[code] = name;
    const left = (notSaid[code] || []).filter((n) => n !== name);
    if (left.length > 0) notSaid[code] = left;
    else delete notSaid[code];
  } else {
    if (said[code] === name) delete said[code];
    const names = [...(notSaid[code] || []).filter((n) => n !== name), name];
    delete notSaid[code];
    notSaid[code] = names.slice(-LINES_NOT_SAID_NAMES);
  }
  return { ...(links || {}), said: lastOf(said, LINES_SAID_KEPT), notSaid: lastOf(notSaid, LINES_SAID_KEPT) };
}

// How the bar names another card's place: {title, label, note}, or null for a check's own.
function otherCardNamed(check, place, facts) {
  const word = facts.word;
  const chapter = facts.chapter || '';
  switch (check) {
    case 'looks': {
      const name = place.name || facts.sheet || '';
      const what = place.what === 'eyes' || place.what === 'hair' ? `${name}\u2019s ${place.what}` : name;
      return { title: `${what}: ${place.value || word}`, label: chapter, note: '' };
    }
    case 'places':
    case 'glossary':
      return { title: word, label: chapter, note: '' };
    case 'comments':
      return { title: place.author ? `Comment from ${place.author}` : 'Comment', label: commentShown(place.comment || ''), note: '' };
    case 'notes':
      return { title: 'Note to self', label: chapter, note: '' };
    case 'lines':
      return { title: `${facts.lines || ''}\u2019s lines`, label: word, note: typeof place.note === 'string' ? place.note : '' };
    case 'mentions':
      return { title: `${facts.mention.name} in ${facts.mention.label}`, label: 'Mentioned here', note: '' };
    default:
      return null;
  }
}

// What the mentions finder is given for a matrix cell: the name, and unless
// the cell is past the character's death, their other names and the family
// links that name them.
function mentionExtra(focus, links) {
  const name = focus.name;
  return {
    mentionNames: [name],
    mentionAliases: focus.noAliases ? {} : { [name]: aliasesOf(name, links) },
    mentionFamily: focus.noAliases ? [] : familyLinksFor(name, links),
  };
}

// What the lines finder is given for a character: them as the speaker, the
// tracked names the book's lines are shared among, and the writer's answers
// whose line is whose and who tells the story.
function linesExtra(speaker, names, links) {
  const l = links || {};
  return { speaker, names, said: l.said, notSaid: l.notSaid, narrator: l.narrator };
}

// The word range of the matrix cell stepped through, or null.
function mentionRange() {
  return mentionFocus ? mentionFocus.range : null;
}

// ---- the page ----

// The options other cards' places are looked for with.
function findingExtra(check) {
  if (check === 'mentions' && mentionFocus) return mentionExtra(mentionFocus, docValues ? docValues.characterLinks : null);
  if (check === 'lines' && linesFocus) return linesExtra(linesFocus, proseCallIf('trackedNames') || [], docValues ? docValues.characterLinks : null);
  if (check === 'looks') return proseCallIf('looksFocus');
  if (check === 'notes') return { noteMarks: cleanNoteMarks(noteMarks) };
  if (check === 'comments') return { quotes: proseCallIf('commentQuotes') || [] };
  if (check === 'places') return { places: proseCallIf('trackedPlacesNow') || [], placeAlso: (proseCallIf('placeDetailsNow') || {}).also || {} };
  if (check === 'glossary') return proseCallIf('glossaryFindingExtra');
  return null;
}

// A comment's place with its words and author, for the bar.
function commentPlace(place) {
  const key = Array.isArray(place.keys) ? place.keys[0] : null;
  const list = proseCallIf('docsCommentsHere') || [];
  const c = key !== null && /^\d+$/.test(key) ? list[Number(key)] : null;
  return c ? { ...place, comment: typeof c.text === 'string' ? c.text : '', author: typeof c.by === 'string' ? c.by : '' } : place;
}

function findingNamed(check, place, text) {
  if (!HIGHLIGHT_LOCATORS[check] || proseCheck(check)) return null;
  const at = paChapterAt(proseInfoNow(), text);
  return otherCardNamed(check, check === 'comments' ? commentPlace(place) : place, {
    word: text.slice(place.start, place.end), chapter: at ? at(place.start) : null,
    sheet: proseCallIf('looksFocusName'), lines: linesFocus, mention: mentionFocus || { name: '', label: '' },
  });
}

// The checks' text, or the last scan's when the checks haven't read this document.
function focusText() {
  findingFocus.text = textForKeys() === null ? proseCallIf('lastScanText') : null;
}

function forgetCursors(check) {
  for (const id of [...jumpCursor.keys()]) if (id.startsWith(`${check}\u0000`)) jumpCursor.delete(id);
}

// A matrix cell's mentions of a character in a part.
function showMentions(name, range, label, noAliases) {
  mentionFocus = { name, range, label, noAliases: Boolean(noAliases) };
  focusText();
  forgetCursors('mentions');
  jumpToFinding('mentions', ALL_FINDINGS, null, true);
}

// A character's lines of dialogue.
function showLines(name) {
  linesFocus = name;
  focusText();
  forgetCursors('lines');
  jumpToFinding('lines', ALL_FINDINGS, null, true);
}

// Keeps the writer's answer whose line it is, in the document's record.
function sayLine(name, code, theirs) {
  if (!docValues || typeof name !== 'string' || !name || typeof code !== 'string' || !code) return;
  docValues.characterLinks = cleanCharacterLinks(linksWithAnswer(docValues.characterLinks, name, code, theirs));
  saveState();
}

// The bar's Theirs / Not theirs: theirs stays on the line; not theirs moves
// on to what is left (nothing left: the bar closes, the marks go again).
function sayShownLine(theirs) {
  const f = shownFinding;
  if (!f || f.check !== 'lines' || !f.line || !linesFocus) return;
  sayLine(linesFocus, f.line, theirs);
  const text = findingText();
  const left = text === null ? 0 : findingTargets(text, f.check, f.key, f.needle).length;
  if (left === 0) {
    clearFinding();
    applyHighlights(false);
    return;
  }
  announceFinding(f.check, f.key, f.needle, f.index);
  // The next step goes on from the line now shown.
  if (shownFinding) jumpCursor.set(findingId(f.check, f.key, f.needle), shownFinding.index + 1);
  applyHighlights(false);
}
