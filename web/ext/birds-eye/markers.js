'use strict';
// Bird's Eye's markers and the chapters and scenes made from them. A chapter
// marker holds the word position where its chapter ends (the next one's
// start); a scene marker the position where its scene starts. Every function
// here takes plain values, so the page, the workers and the tests share it.

const MARKERS_MAX = 3000;
const MIN_OPENING_SCENE_WORDS = 25;
const UNTITLED_CHAPTER = 'Untitled chapter';

function markerHasPlace(m) {
  return Boolean(m) && typeof m.wordCount === 'number' && Number.isFinite(m.wordCount);
}

function markersOfType(markers, type) {
  return (Array.isArray(markers) ? markers : []).filter((m) => markerHasPlace(m) && m.type === type);
}

function byWordCount(a, b) {
  return a.wordCount - b.wordCount;
}

// A chapter's end: its marker's position; the last chapter of a scan follows the total.
function chapterMarkerEnd(marker, total) {
  const at = marker.wordCount;
  return marker.toEnd === true ? Math.max(at, typeof total === 'number' ? total : 0) : at;
}

// Labels told apart: the second "Ada" is "Ada (2)", the third "Ada (3)".
function distinctNames(labels) {
  const seen = new Map();
  return labels.map((label) => {
    const n = (seen.get(label) || 0) + 1;
    seen.set(label, n);
    return n === 1 ? label : `${label} (${n})`;
  });
}

// The chapters of a list of markers for the current total: each from the
// previous chapter's position to its own end, then an open stretch holding
// the words no chapter closes yet.
function chapterSegmentsOf(markers, total) {
  const chapters = markersOfType(markers, 'chapter').sort(byWordCount);
  if (chapters.length === 0) return [];
  const titles = chapters.map((m) => (typeof m.label === 'string' ? m.label : ''));
  const labels = distinctNames(titles);
  const segments = [];
  let start = 0;
  chapters.forEach((m, i) => {
    const end = chapterMarkerEnd(m, total);
    segments.push({ label: labels[i], title: titles[i], start, end, open: false });
    start = end;
  });
  if (typeof total === 'number' && total > start) {
    segments.push({ label: null, title: null, start, end: total, open: true });
  }
  return segments;
}

// The scenes of one chapter from its scene markers (sorted by position, all
// inside the chapter). how: {custom (the writer's break line or ''), openLabel}.
function chapterScenes(chapter, inside, how) {
  if (inside.length === 0) return [];
  const custom = how && typeof how.custom === 'string' ? how.custom : '';
  const isBreak = (m) => m.symbol === true || (custom !== '' && m.label === custom);
  const numbered = custom !== '' || inside.some((m) => m.symbol === true);
  let name = chapter.label;
  if (chapter.open) {
    const open = how && typeof how.openLabel === 'string' ? how.openLabel.trim() : '';
    name = open || UNTITLED_CHAPTER;
  }
  const scenes = [];
  if (inside[0].wordCount - chapter.start >= MIN_OPENING_SCENE_WORDS) {
    scenes.push({
      label: numbered ? `${name} \u2013 Scene 1` : `${name} \u2013 Opening`,
      start: chapter.start, end: 0, open: false, kind: 'opening', heading: null,
    });
  }
  inside.forEach((m, i) => {
    const start = i === 0 && scenes.length === 0 ? chapter.start : m.wordCount;
    const label = typeof m.label === 'string' ? m.label : '';
    const scene = isBreak(m)
      ? { label: `${name} \u2013 Scene ${scenes.length + 1}`, start, end: 0, open: false, kind: 'break', heading: null }
      : { label, start, end: 0, open: false, kind: 'heading', heading: label };
    scenes.push(scene);
  });
  scenes.forEach((scene, i) => {
    scene.end = i + 1 < scenes.length ? scenes[i + 1].start : chapter.end;
  });
  if (chapter.open) scenes[scenes.length - 1].open = true;
  return scenes;
}

// Every chapter's scenes in one sweep over the scene markers sorted once: a
// list per chapter segment, in the segments' order (segments by start).
function sceneSegmentsOfAll(chapters, markers, how) {
  const scenes = markersOfType(markers, 'scene').sort(byWordCount);
  const out = [];
  let k = 0;
  for (const chapter of chapters) {
    const end = chapter.end === null || chapter.end === undefined ? Infinity : chapter.end;
    while (k < scenes.length && scenes[k].wordCount < chapter.start) k++;
    let j = k;
    while (j < scenes.length && scenes[j].wordCount < end) j++;
    out.push(chapterScenes(chapter, scenes.slice(k, j), how));
    k = j;
  }
  return out;
}

// One chapter's scenes from any list of markers.
function sceneSegmentsOf(chapter, markers, how) {
  return sceneSegmentsOfAll([chapter], markers, how)[0];
}

// ---- the character matrix ----

// The index of the part holding word w (an end of null runs on), or -1.
// Parts are in book order.
function chapterAtWord(parts, w) {
  const list = Array.isArray(parts) ? parts : [];
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (list[mid].start <= w) lo = mid + 1;
    else hi = mid;
  }
  if (lo === 0) return -1;
  const p = list[lo - 1];
  return p.end === null || p.end === undefined || w < p.end ? lo - 1 : -1;
}

function matrixColumnChapters(data) {
  const labels = Array.isArray(data && data.segmentLabels) ? data.segmentLabels : [];
  const chapters = Array.isArray(data.segmentChapters) && data.segmentChapters.length === labels.length
    ? data.segmentChapters : labels;
  return { labels, chapters };
}

function matrixColumnIsScene(data, labels, chapters, i) {
  if (Array.isArray(data.segmentIsScene)) return data.segmentIsScene[i] === true;
  return labels[i] !== chapters[i];
}

// The matrix's scene column labels of one chapter, in order.
function scenesInChapter(data, chapter) {
  if (!data) return [];
  const { labels, chapters } = matrixColumnChapters(data);
  return labels.filter((label, i) => chapters[i] === chapter && matrixColumnIsScene(data, labels, chapters, i));
}

const MATRIX_COUNT_FIELDS = Object.freeze(['countsByName', 'narrCountsByName', 'thoughtsByName', 'clearThoughtsByName']);

// The columns the matrix shows, in the data's own shape plus `colOf` (each
// data column's shown column). With scenes every column is its own; without,
// the columns of one chapter next to each other become one column labelled
// with the chapter, every count summed per name and the range joined.
function aggregateMatrixColumns(data, withScenes) {
  const d = data || {};
  const { labels, chapters } = matrixColumnChapters(d);
  const ranges = Array.isArray(d.segmentRanges) ? d.segmentRanges : [];
  if (withScenes) {
    const out = {
      segmentLabels: labels.slice(), segmentChapters: chapters.slice(),
      segmentIsScene: labels.map((_, i) => matrixColumnIsScene(d, labels, chapters, i)),
      segmentRanges: labels.map((_, i) => (ranges[i] ? { ...ranges[i] } : null)),
      colOf: labels.map((_, i) => i),
    };
    for (const field of MATRIX_COUNT_FIELDS) {
      out[field] = {};
      for (const [name, counts] of Object.entries(d[field] || {})) out[field][name] = Array.isArray(counts) ? counts.slice() : [];
    }
    return out;
  }
  const colOf = [];
  const shown = [];
  labels.forEach((_, i) => {
    const last = shown[shown.length - 1];
    if (last && last.chapter === chapters[i]) last.to = i;
    else shown.push({ chapter: chapters[i], from: i, to: i });
    colOf.push(shown.length - 1);
  });
  const out = {
    segmentLabels: shown.map((c) => c.chapter), segmentChapters: shown.map((c) => c.chapter),
    segmentIsScene: shown.map(() => false),
    segmentRanges: shown.map((c) => (ranges[c.from] && ranges[c.to] ? { start: ranges[c.from].start, end: ranges[c.to].end } : null)),
    colOf,
  };
  for (const field of MATRIX_COUNT_FIELDS) {
    out[field] = {};
    for (const [name, counts] of Object.entries(d[field] || {})) {
      const summed = new Array(shown.length).fill(0);
      (Array.isArray(counts) ? counts : []).forEach((n, i) => {
        if (i < colOf.length && typeof n === 'number') summed[colOf[i]] += n;
      });
      out[field][name] = summed;
    }
  }
  return out;
}
