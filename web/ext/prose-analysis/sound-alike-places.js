'use strict';
// Where a rule can find anything. A rule needs certain words (its required
// words); all rules' words are found in one pass over the text, and a rule
// runs only around the paragraphs holding its words (its windows), or not at
// all when none of them occurs. A window is whole paragraphs and a rule runs
// from the window's start on the whole text, so look-behinds, \b and ^ see
// what they see on the whole text: a window never changes what a rule finds.
// A rule whose every match starts at one of its words (nearly all of them)
// needs no windows: it is tried, sticky on the whole text, only where its
// words start, so no search runs past the last of them.

const SA_REACH = 240;
// Past this share of the text covered, a rule runs on the whole text.
const SA_WHOLE_SHARE = 4 / 5;

// Reads a pattern's top-level alternatives and, per alternative, its first
// group that is not inside another group, not optional and holds only plain
// words separated by | (letters, apostrophes, spaces, full stops and
// hyphens; an apostrophe class counts as an apostrophe). The words in small
// letters with straight apostrophes, or null when an alternative has no such
// group (the rule needs the whole text).
function saRequiredWords(source) {
  const parts = saRequiredParts(source);
  return parts && parts.words;
}

// A pattern's required words and whether every top-level alternative starts
// with its group of words (after at most a \b): then every match starts where
// one of the words does. Null when an alternative has no such group.
function saRequiredParts(source) {
  const words = new Set();
  let i = 0;
  const n = source.length;
  let found = false;
  let group = null;
  let depth = 0;
  let alternativeStart = 0;
  let atWord = true;
  const endAlternative = () => {
    if (!found) return false;
    found = false;
    return true;
  };
  while (i <= n) {
    const c = source[i];
    if (i === n || (c === '|' && depth === 0)) {
      if (!endAlternative()) return null;
      i++;
      alternativeStart = i;
      continue;
    }
    if (c === '\\') {
      i += 2;
    } else if (c === '[') {
      i++;
      while (i < n && source[i] !== ']') i += source[i] === '\\' ? 2 : 1;
      i++;
    } else if (c === '(') {
      if (depth === 0) group = { start: i, look: /^\(\?<?[=!]/.test(source.slice(i, i + 4)) };
      depth++;
      i++;
    } else if (c === ')') {
      depth--;
      i++;
      if (depth === 0 && group && !found) {
        const optional = /^(?:[?*]|\{0[,}])/.test(source.slice(i, i + 3));
        const plain = !group.look && !optional ? saPlainWords(source.slice(group.start, i)) : null;
        if (plain) {
          for (const w of plain) words.add(w);
          found = true;
          const lead = source.slice(alternativeStart, group.start);
          if (lead !== '' && lead !== '\\b') atWord = false;
        }
      }
    } else {
      i++;
    }
  }
  return { words: [...words], atWord };
}

const SA_APOSTROPHE_CLASS = /\[(?:'|\u2019|\\u2019|\\x27|\\'){2}\]/g;

// A group's plain words, or null: "(their|there)", "(?:who['’]s)", "(?<w>a lot)".
function saPlainWords(group) {
  const inside = group.replace(/^\((?:\?:|\?<[A-Za-z_$][\w$]*>)?/, '').slice(0, -1)
    .replace(SA_APOSTROPHE_CLASS, '\'').replace(/\\([.\-'\u2019])/g, '$1');
  if (inside === '' || !/^[\p{L}\p{M}'\u2019 .\-|]+$/u.test(inside)) return null;
  const words = inside.split('|');
  if (words.some((w) => w === '')) return null;
  return words.map(saSmallStraight);
}

// ---- finding every rule's words in one pass ----

// An automaton over the words (Aho-Corasick, as a full table of moves): each
// state's move per character class, and the words that end in each state.
function saAutomaton(words) {
  const classOf = new Uint16Array(65536);
  let classes = 1;
  for (const w of words) {
    for (let i = 0; i < w.length; i++) {
      const code = w.charCodeAt(i);
      if (classOf[code] === 0) classOf[code] = classes++;
    }
  }
  const children = [new Map()];
  const ends = [[]];
  words.forEach((w, id) => {
    let s = 0;
    for (let i = 0; i < w.length; i++) {
      const k = classOf[w.charCodeAt(i)];
      let next = children[s].get(k);
      if (next === undefined) {
        next = children.length;
        children.push(new Map());
        ends.push([]);
        children[s].set(k, next);
      }
      s = next;
    }
    ends[s].push(id);
  });
  const moves = new Int32Array(children.length * classes);
  const fail = new Int32Array(children.length);
  const queue = [];
  for (const [k, child] of children[0]) {
    moves[k] = child;
    queue.push(child);
  }
  for (let head = 0; head < queue.length; head++) {
    const s = queue[head];
    if (ends[fail[s]].length > 0) ends[s] = ends[s].concat(ends[fail[s]]);
    for (let k = 1; k < classes; k++) {
      const child = children[s].get(k);
      if (child === undefined) {
        moves[s * classes + k] = moves[fail[s] * classes + k];
      } else {
        fail[child] = moves[fail[s] * classes + k];
        moves[s * classes + k] = child;
        queue.push(child);
      }
    }
  }
  return { words, classOf, classes, moves, ends: ends.map((e) => (e.length > 0 ? e : null)) };
}

// Per word of the automaton, the paragraphs (counted by line breaks) it
// occurs in, in order, also inside other words, and where each of its
// occurrences starts; and where each paragraph starts.
function saWordPlaces(automaton, small) {
  const { classOf, classes, moves, ends, words } = automaton;
  const places = words.map(() => []);
  const at = words.map(() => []);
  const last = new Int32Array(automaton.words.length).fill(-1);
  const starts = [0];
  let paragraph = 0;
  let s = 0;
  for (let i = 0; i < small.length; i++) {
    const code = small.charCodeAt(i);
    if (code === 10) {
      paragraph++;
      starts.push(i + 1);
    }
    s = moves[s * classes + classOf[code]];
    const found = ends[s];
    if (found !== null) {
      for (const id of found) {
        at[id].push(i + 1 - words[id].length);
        if (last[id] !== paragraph) {
          last[id] = paragraph;
          places[id].push(paragraph);
        }
      }
    }
  }
  return { places, at, starts };
}

// ---- windows ----

// The paragraph holding position `at`.
function saParagraphAt(starts, at) {
  let lo = 0;
  let hi = starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >>> 1;
    if (starts[mid] <= at) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// Windows [{start, end}] around the given paragraphs (sorted): each widened to
// the paragraph before and after and at least SA_REACH characters each side,
// then to whole paragraphs; windows that meet or touch are joined; the whole
// text when they cover more than four fifths of it.
function saWindows(paragraphs, starts, length) {
  const last = starts.length - 1;
  const endOf = (p) => (p < last ? starts[p + 1] - 1 : length);
  const windows = [];
  let covered = 0;
  for (const p of paragraphs) {
    const from = Math.min(starts[Math.max(0, p - 1)], Math.max(0, starts[p] - SA_REACH));
    const to = Math.max(endOf(Math.min(last, p + 1)), Math.min(length, endOf(p) + SA_REACH));
    const start = starts[saParagraphAt(starts, from)];
    const end = endOf(saParagraphAt(starts, to));
    const open = windows[windows.length - 1];
    if (open && start <= open.end + 1) {
      covered += Math.max(0, end - open.end);
      open.end = Math.max(open.end, end);
    } else {
      windows.push({ start, end });
      covered += end - start;
    }
    // Coverage only grows: once past the share, the rest cannot change the answer.
    if (covered > length * SA_WHOLE_SHARE) return [{ start: 0, end: length }];
  }
  return windows;
}

// The merged, sorted paragraphs of several words' places.
function saMergedParagraphs(lists) {
  if (lists.length === 1) return lists[0];
  const all = new Set();
  for (const list of lists) for (const p of list) all.add(p);
  return [...all].sort((a, b) => a - b);
}

// Calls each(m) for every match of a compiled rule that starts inside one of
// the windows, each window run from its start on the whole text. A search
// that runs past its window has found the first match anywhere after it (no
// place before that match can start one), so the windows up to that match are
// skipped, not searched again: a rare word costs one pass, not one per window.
function saEachMatch(compiled, text, windows, each) {
  const re = compiled.re;
  let ahead = null;
  for (const w of windows) {
    if (ahead && ahead.index >= w.end) continue;
    let m = ahead;
    if (!ahead || ahead.index < w.start) {
      re.lastIndex = w.start;
      m = re.exec(text);
    }
    for (; m !== null && m.index < w.end; m = re.exec(text)) {
      if (m[0] === '') re.lastIndex = m.index + 1;
      else each(m);
    }
    if (m === null) return;
    ahead = m;
  }
}

// Calls each(m) for every match of a compiled rule that starts at its word
// (`c.atWord`), given where its words occur (sorted): the rule is tried only
// there, on the whole text from that place, so no search runs past the last
// of them. A place inside the last match is passed over, as a search from the
// match's end would.
function saEachMatchAt(compiled, text, places, each) {
  const re = compiled.atPlace;
  let from = 0;
  for (let k = 0; k < places.length; k++) {
    const at = places[k];
    if (at < from) continue;
    re.lastIndex = at;
    const m = re.exec(text);
    if (m === null || m[0] === '') continue;
    each(m);
    from = m.index + m[0].length;
  }
}
