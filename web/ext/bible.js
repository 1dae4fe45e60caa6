'use strict';
// The Field Guide's pure parts: how lists of chapters read in it and on the
// character sheets. Small functions over plain values, no page access.

const BIBLE_CHAPTER_LABEL = /^chapter\s+(\d+)$/i;

// The chapter number of a "Chapter <n>" label (any case), else null.
function bibleChapterNumber(label) {
  const m = BIBLE_CHAPTER_LABEL.exec(label.trim());
  return m ? Number(m[1]) : null;
}

// Labels as items: runs of consecutive "Chapter <n>" labels become one
// {from, to} item; any other label stays {label}.
function bibleChapterRuns(labels) {
  const items = [];
  for (const label of labels) {
    const n = bibleChapterNumber(label);
    const last = items[items.length - 1];
    if (n !== null && last && last.to === n - 1) last.to = n;
    else items.push(n === null ? { label } : { from: n, to: n });
  }
  return items;
}

// One item's text; `bare` leaves out the "Chapter"/"Chapters" word, `plural`
// writes "Chapters" for a single chapter that heads a list of numbers.
function bibleChapterItemText(item, bare, plural) {
  if (item.label !== undefined) return item.label;
  const numbers = item.from === item.to ? String(item.from) : `${item.from}–${item.to}`;
  if (bare) return numbers;
  return `${item.from === item.to && !plural ? 'Chapter' : 'Chapters'} ${numbers}`;
}

// The chapters a thing is in, as a reader wants them: "Prologue, Chapters
// 1–8, 10", "Chapters 3, 6–11". Three labels or fewer are listed as they are.
function bibleChapterList(labels) {
  const kept = (Array.isArray(labels) ? labels : []).filter((l) => typeof l === 'string' && l.trim() !== '');
  if (kept.length <= 3) return kept.join(', ');
  const items = bibleChapterRuns(kept);
  const isNumber = (item) => item !== undefined && item.label === undefined;
  return items.map((item, i) => bibleChapterItemText(item, isNumber(items[i - 1]), isNumber(items[i + 1]))).join(', ');
}
