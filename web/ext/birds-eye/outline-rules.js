'use strict';
// The outline's rules over plain values: how a chapter or scene compares
// with the book's own average, the target texts, the reading-time line, a
// manuscript's chapters (each document a chapter, or its own chapters), the
// insights' lines, the words a chapter is about kept for a minute, and the
// rows and name of the CSV export.

const OUTLINE_DEVIATION_THRESHOLD = 0.4;
const CHAPTER_ABOUT_KEEP_MS = 60000;
const OUTLINE_NOT_MARKED = 'Not yet marked';
const OUTLINE_NOTHING_STANDS_OUT = 'Nothing stands out from your average yet.';
const OUTLINE_WITHIN_RANGE = 'within range of your average';

function outlinePlural(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

function segmentWords(seg) {
  return Math.max(0, (Number(seg.end) || 0) - (Number(seg.start) || 0));
}

// "<p>% longer than your average <kind>" (or shorter) at 40% or more off;
// '' without an average or under 40%.
function outlineDeviationNote(length, average, kind) {
  if (!(typeof average === 'number' && average > 0) || typeof length !== 'number') return '';
  const off = length - average;
  // Compared without dividing, so 1,400 against 1,000 is exactly 40%.
  if (Math.abs(off) < average * OUTLINE_DEVIATION_THRESHOLD - 1e-9) return '';
  const p = Math.round((Math.abs(off) / average) * 100);
  return `${p}% ${off > 0 ? 'longer' : 'shorter'} than your average ${kind}`;
}

// The average of the closed segments' values, only over at least 2; 0 otherwise.
function closedAverage(values) {
  const list = values.filter((v) => typeof v === 'number' && Number.isFinite(v));
  return list.length >= 2 ? list.reduce((a, b) => a + b, 0) / list.length : 0;
}

// How a chapter stands against the target per chapter: {text, csv, fill, over}, or null without a target.
function outlineTargetStatus(words, target, open) {
  if (!(typeof target === 'number' && target > 0)) return null;
  const diff = words - target;
  const of = `the ${fmtNum(target)}-word target`;
  let text;
  let csv;
  if (diff > 0) {
    text = `${fmtNum(diff)} words over ${of}`;
    csv = `${diff} over`;
  } else if (open) {
    text = `${fmtNum(-diff)} words to reach ${of}`;
    csv = `${-diff} to go`;
  } else {
    text = `${fmtNum(-diff)} words under ${of}`;
    csv = `${-diff} under`;
  }
  return { text, csv, fill: Math.min(1, words / target), over: diff > 0 };
}

// The reading-time line: the count of chapters and scenes when the scan's
// status line is empty, then the reading time of the book.
function outlineReadingLine({ chapters, scenes, words, open, statusEmpty }) {
  if (!(words > 0)) return '';
  let line = '';
  if (statusEmpty) {
    line += outlinePlural(chapters, 'chapter', 'chapters');
    if (scenes > 0) line += ` and ${outlinePlural(scenes, 'scene', 'scenes')}`;
    line += ', as Bird\u2019s Eye last found them. ';
  }
  return `${line}About ${readingTimeText(words)} to read${open ? ' so far' : ''}, at ${READING_WPM} words a minute.`;
}

// A chapter's label in the outline: the open stretch is the open chapter's label, else "Not yet marked".
function outlineChapterLabel(seg, openLabel) {
  if (!seg.open) return seg.label;
  const open = typeof openLabel === 'string' ? openLabel.trim() : '';
  return open || OUTLINE_NOT_MARKED;
}

// "<n> words", " so far", " · <reading time> read", " · <n> scene(s)".
function outlineChapterLine(words, open, sceneCount) {
  let line = `${fmtNum(words)} words${open ? ' so far' : ''}`;
  if (words > 0) line += ` \u00b7 ${readingTimeText(words)} read`;
  if (sceneCount > 0) line += ` \u00b7 ${outlinePlural(sceneCount, 'scene', 'scenes')}`;
  return line;
}

function outlineSceneLine(scene) {
  const words = segmentWords(scene);
  return `${scene.label} \u2013 ${outlinePlural(words, 'word', 'words')}${scene.open ? ' so far' : ''}`;
}

// ---- a manuscript's chapters ----

// For each document of the manuscript {title, total, markers}, in order: one
// chapter without chapter markers, else its own chapters and, when its words
// run past the last one, "<title> – unmarked text". Labels told apart when
// repeated; every chapter's scenes from its document's own markers; none open.
// how: {custom} as the scenes are numbered. [{label, title, start, end, open, doc, scenes}]
function manuscriptChapterSegments(docs, how) {
  const found = [];
  (Array.isArray(docs) ? docs : []).forEach((d, doc) => {
    const total = Math.max(0, Number(d.total) || 0);
    const markers = Array.isArray(d.markers) ? d.markers : [];
    const title = typeof d.title === 'string' && d.title !== '' ? d.title : 'Document';
    const own = chapterSegmentsOf(markers, total).filter((seg) => !seg.open);
    if (own.length === 0) {
      found.push({ title, start: 0, end: total, doc, markers });
      return;
    }
    for (const seg of own) found.push({ title: seg.title, start: seg.start, end: seg.end, doc, markers });
    const last = own[own.length - 1].end;
    if (total > last) found.push({ title: `${title} \u2013 unmarked text`, start: last, end: total, doc, markers });
  });
  const labels = distinctNames(found.map((f) => f.title));
  return found.map((f, i) => {
    const seg = { label: labels[i], title: f.title, start: f.start, end: f.end, open: false, doc: f.doc };
    seg.scenes = sceneSegmentsOf(seg, f.markers, { custom: how && how.custom ? how.custom : '', openLabel: '' });
    return seg;
  });
}

// ---- the insights ----

// The chapter statistics of the closed chapters that have them.
function outlineStatsOf(closed, dialogue, style) {
  const d = dialogue && typeof dialogue === 'object' ? dialogue : {};
  const s = style && typeof style === 'object' ? style : {};
  return closed.filter((ch) => Object.hasOwn(d, ch.label) || Object.hasOwn(s, ch.label)).map((ch) => ({
    label: ch.label,
    dialogue: Object.hasOwn(d, ch.label) ? d[ch.label] : null,
    style: Object.hasOwn(s, ch.label) ? s[ch.label] : null,
  }));
}

// The insights as data: the averages line and the sections {title, id,
// lines, empty, footer ('dialogue' for the link to the report)}, or the
// line asking for a scan when no chapter has statistics.
// chapters: [{label, start, end, open}], scenesOf: per chapter its scenes.
function outlineInsights(chapters, scenesOf, stats) {
  const closed = chapters.filter((ch) => !ch.open);
  const closedScenes = chapters.flatMap((ch, i) => (scenesOf[i] || []).filter((sc) => !sc.open));
  const chapterAvg = closedAverage(closed.map(segmentWords));
  const sceneAvg = closedAverage(closedScenes.map(segmentWords));
  const averages = [
    chapterAvg > 0 ? `Average chapter: ${fmtNum(chapterAvg)} words` : null,
    sceneAvg > 0 ? `Average scene: ${fmtNum(sceneAvg)} words` : null,
  ].filter(Boolean).join(' \u00b7 ');
  const outliers = [];
  for (const [list, avg, kind] of [[closed, chapterAvg, 'chapter'], [closedScenes, sceneAvg, 'scene']]) {
    for (const seg of list) {
      const note = outlineDeviationNote(segmentWords(seg), avg, kind);
      if (note) outliers.push(`${seg.label}: ${note}`);
    }
  }
  const sections = [{ title: 'Length outliers', id: 'outlineLengthDetails', lines: outliers, empty: OUTLINE_NOTHING_STANDS_OUT }];
  const known = outlineStatsOf(closed, stats && stats.dialogue, stats && stats.style);
  if (known.length === 0) return { averages, sections, askScan: true };
  const split = known.filter((k) => k.dialogue && typeof k.dialogue.dialoguePct === 'number')
    .map((k) => `${k.label}: ${Math.round(k.dialogue.dialoguePct)}% dialogue / ${Math.round(k.dialogue.narrativePct)}% narrative`);
  sections.push({ title: 'Dialogue vs. narrative, by chapter', id: 'outlineDialogueDetails', lines: split, footer: 'dialogue' });
  const styled = known.filter((k) => k.style);
  const style = [];
  for (const [field, kind] of [['adverbPer1000', 'adverb rate'], ['passivePer1000', 'passive-voice rate']]) {
    const avg = closedAverage(styled.map((k) => k.style[field]));
    for (const k of styled) {
      const note = outlineDeviationNote(k.style[field], avg, kind);
      if (note) style.push(`${k.label}: ${note}`);
    }
  }
  sections.push({ title: 'Style outliers', id: 'outlineStyleDetails', lines: style, empty: OUTLINE_NOTHING_STANDS_OUT });
  return { averages, sections, askScan: false };
}

// ---- what a chapter is about ----

// The words of the last minute, kept while the document, the chapter count
// and the labels (the key) stay the same. A text with a key names the
// chapters' texts (compared as they are: the scan's text is one string until
// it changes); `ask` sends them to be worked out; `made` holds what came back.
function makeAboutMemo() {
  return { key: null, at: 0, words: null, asked: null, madeFor: null, made: null };
}

function aboutSame(a, key, text) {
  return a !== null && a.key === key && a.text === text;
}

function aboutWordsFrom(memo, { key, text, now, ask }) {
  if (memo.words && memo.key === key && now - memo.at < CHAPTER_ABOUT_KEEP_MS) return memo.words;
  if (memo.made && aboutSame(memo.madeFor, key, text)) {
    Object.assign(memo, { key, at: now, words: memo.made });
    return memo.words;
  }
  if (!aboutSame(memo.asked, key, text)) {
    memo.asked = { key, text };
    ask();
  }
  // The last words stand while the new ones are made.
  return memo.key === key ? memo.words : null;
}

function aboutWordsMade(memo, key, text, words) {
  memo.madeFor = { key, text };
  memo.made = Array.isArray(words) ? words : null;
}

// ---- the export ----

function birdsEyeCsvName(title, today) {
  const slug = String(title || '').toLowerCase().replace(/[^\p{L}\p{N}]+/gu, '-').replace(/^-+|-+$/g, '');
  return `birds-eye-${slug || 'manuscript'}-${today}.csv`;
}

function csvOneDecimal(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v.toFixed(1) : '';
}

function csvWholePct(v) {
  return typeof v === 'number' && Number.isFinite(v) ? Math.round(v) : '';
}

// The export's rows. o: {title, when, chapters (as the outline: {label, start,
// end, open, scenes}), openLabel, target, dialogue, style, matrix}; matrix:
// null (no characters), {none: true} (no matrix yet) or {labels, rows: [[name, dies in, ...counts]]}.
function birdsEyeCsvRows(o) {
  const rows = [['Bird\u2019s Eye export', o.title || '', o.when], [],
    ['Type', 'Label', 'Words', 'Scenes', 'Target status', 'Vs. your average', 'Dialogue %', 'Narrative %', 'Adverbs/1000 words', 'Passive/1000 words']];
  const chapters = o.chapters || [];
  const closed = chapters.filter((ch) => !ch.open);
  const chapterAvg = closedAverage(closed.map(segmentWords));
  const sceneAvg = closedAverage(chapters.flatMap((ch) => (ch.scenes || []).filter((s) => !s.open)).map(segmentWords));
  const versus = (seg, avg, kind) => (seg.open ? '' : outlineDeviationNote(segmentWords(seg), avg, kind) || OUTLINE_WITHIN_RANGE);
  const dialogue = o.dialogue || {};
  const style = o.style || {};
  for (const ch of chapters) {
    const words = segmentWords(ch);
    const target = outlineTargetStatus(words, o.target, ch.open);
    const d = !ch.open && Object.hasOwn(dialogue, ch.label) ? dialogue[ch.label] : null;
    const s = !ch.open && Object.hasOwn(style, ch.label) ? style[ch.label] : null;
    rows.push(['Chapter', outlineChapterLabel(ch, o.openLabel), words, (ch.scenes || []).length, target ? target.csv : '',
      versus(ch, chapterAvg, 'chapter'), d ? csvWholePct(d.dialoguePct) : '', d ? csvWholePct(d.narrativePct) : '',
      s ? csvOneDecimal(s.adverbPer1000) : '', s ? csvOneDecimal(s.passivePer1000) : '']);
    for (const sc of ch.scenes || []) {
      rows.push(['Scene', sc.label, segmentWords(sc), '', '', versus(sc, sceneAvg, 'scene'), '', '', '', '']);
    }
  }
  rows.push([], ['Character presence matrix (count of mentions per segment)']);
  if (!o.matrix) rows.push(['No characters tracked yet.']);
  else if (o.matrix.none) rows.push(['Scan for characters to include the matrix.']);
  else rows.push(['Character', 'Dies in', ...o.matrix.labels], ...o.matrix.rows);
  return rows;
}
