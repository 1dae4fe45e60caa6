'use strict';
// The cast's sums over a whole text's line readings (capitalised words and
// what stands round them, small words' counts, titles, family statements,
// sentence openers), kept from one text to the next. The lines are taken in
// chunks that end after a line whose length is a multiple of
// CAST_CHUNK_EVERY, so where a chunk ends depends only on its own lines; after
// an edit only the chunks whose text changed leave the sums and come in again.

const CAST_CHUNK_EVERY = 16;

let castTallyKept = null;
PROSE_MEMO_RESETS.push(() => {
  castTallyKept = null;
});

function castTallyEmpty() {
  return {
    seen: new Map(), mid: new Map(), lower: new Map(), titles: new Map(), person: new Map(), placeWord: new Map(),
    group: new Map(), family: new Map(),
  };
}

// Adds `by` to a count, leaving no entry at zero.
function castTallyAdd(map, key, by) {
  const now = (map.get(key) || 0) + by;
  if (now === 0) map.delete(key);
  else map.set(key, now);
}

// Adds one line's reading to the sums (sign 1) or takes it out (sign -1).
function castTallyLine(t, read, sign) {
  for (const w of read.lower) castTallyAdd(t.lower, w, sign);
  for (const cap of read.caps) {
    const word = cap.word;
    castTallyAdd(t.seen, word, sign);
    if (cap.mid) castTallyAdd(t.mid, word, sign);
    if (cap.title !== null) {
      if (!t.titles.has(word)) t.titles.set(word, new Map());
      const byName = t.titles.get(word);
      castTallyAdd(byName, cap.title, sign);
      if (byName.size === 0) t.titles.delete(word);
      if (CONT_MALE_TITLES.has(cap.title) || CONT_FEMALE_TITLES.has(cap.title)) castTallyAdd(t.person, word, sign);
    }
    if (cap.person) castTallyAdd(t.person, word, sign);
    if (cap.placeWord) castTallyAdd(t.placeWord, word, sign);
    if (cap.group) castTallyAdd(t.group, word, sign);
  }
  for (const [name, gender, sure] of read.family) {
    const entry = t.family.get(name) || { m: 0, f: 0, sureM: 0, sureF: 0 };
    entry[gender] += sign;
    if (sure) entry[gender === 'm' ? 'sureM' : 'sureF'] += sign;
    if (entry.m === 0 && entry.f === 0 && entry.sureM === 0 && entry.sureF === 0) t.family.delete(name);
    else t.family.set(name, entry);
  }
}

// The readings of one chunk's lines (those with a letter), each line given
// with the 14 characters before it and the 16 after it and its narration.
function castChunkReads(text, lines, toldLines, from, to, start) {
  const reads = [];
  let at = start;
  for (let n = from; n < to; n++) {
    const line = lines[n];
    const end = at + line.length;
    if (/\p{L}/u.test(line)) {
      reads.push(castLineMemo(`${text.slice(Math.max(0, at - 14), at)}\u0000${line}\u0000${text.slice(end, end + 16)}\u0000${toldLines[n] || ''}`));
    }
    at = end + 1;
  }
  return reads;
}

// The sums for a text: {tally, openers}. Chunks the last text had and this
// one has not leave the sums; chunks new to this one come in.
function castTallyFor(text, narration) {
  const lines = text.split('\n');
  const toldLines = narration.split('\n');
  const kept = castTallyKept || { chunks: new Map(), tally: castTallyEmpty() };
  const wanted = new Map();
  let from = 0;
  let start = 0;
  let at = 0;
  for (let n = 0; n < lines.length; n++) {
    at += lines[n].length + 1;
    if (lines[n].length % CAST_CHUNK_EVERY !== 0 && n + 1 < lines.length) continue;
    const end = at - 1;
    const key = `${text.slice(Math.max(0, start - 14), end + 16)}\u0001${toldLines.slice(from, n + 1).join('\n')}`;
    const entry = wanted.get(key);
    if (entry) entry.count++;
    else wanted.set(key, { count: 1, from, to: n + 1, start });
    from = n + 1;
    start = at;
  }
  const chunks = new Map();
  for (const [key, old] of kept.chunks) {
    const now = wanted.get(key);
    const gone = now === undefined ? old.count : Math.max(0, old.count - now.count);
    for (let i = 0; i < gone; i++) for (const read of old.reads) castTallyLine(kept.tally, read, -1);
    if (now !== undefined) chunks.set(key, { count: now.count, reads: old.reads });
  }
  for (const [key, now] of wanted) {
    const had = kept.chunks.get(key);
    const come = had === undefined ? now.count : Math.max(0, now.count - had.count);
    const reads = had === undefined ? castChunkReads(text, lines, toldLines, now.from, now.to, now.start) : had.reads;
    for (let i = 0; i < come; i++) for (const read of reads) castTallyLine(kept.tally, read, 1);
    if (had === undefined) chunks.set(key, { count: now.count, reads });
  }
  castTallyKept = { chunks, tally: kept.tally };
  const openers = [];
  for (const { count, reads } of chunks.values()) {
    for (let i = 0; i < count; i++) for (const read of reads) for (const o of read.openers) openers.push(o);
  }
  return { tally: kept.tally, openers };
}
