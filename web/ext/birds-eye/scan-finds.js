'use strict';
// What a heading scan's finds become: markers in place of the last scan's,
// within Bird's Eye's limit, and the words the card says about them.

const KEPT_OLD_TEXT = ' Your chapters and scenes from the last scan are kept.';

// A scan's finds {type, label, wordCount, symbol} (sorted by position) as
// markers made today: each chapter ends where the next starts, the last one
// follows the total; ids are new and unique among `taken`.
function markersFromHeadings(headings, total, today, taken) {
  const list = Array.isArray(headings) ? headings : [];
  const ids = taken || new Set();
  const chapters = list.filter((h) => h.type === 'chapter');
  const markers = [];
  let c = 0;
  for (const h of list) {
    const label = typeof h.label === 'string' ? h.label : '';
    if (h.type === 'chapter') {
      c += 1;
      const next = chapters[c];
      const last = next === undefined;
      const marker = {
        id: makeMarkerId(ids), type: 'chapter', label, date: today,
        wordCount: last ? Math.max(h.wordCount, typeof total === 'number' ? total : 0) : next.wordCount, source: 'heading',
      };
      if (last) marker.toEnd = true;
      markers.push(marker);
    } else if (h.type === 'scene') {
      markers.push({
        id: makeMarkerId(ids), type: 'scene', symbol: h.symbol === true, label, date: today, wordCount: h.wordCount, source: 'heading',
      });
    }
  }
  return markers;
}

function isScanMarker(m) {
  return Boolean(m) && m.source === 'heading';
}

// A quiet scan changes nothing when its finds sit where the last scan's markers are.
function sameScanPlaces(found, markers) {
  return markersSig(found) === markersSig((Array.isArray(markers) ? markers : []).filter(isScanMarker));
}

// The markers kept: every one the writer made (never dropped), then as many
// of the scan's as fit in MARKERS_MAX: its chapters first in book order, then
// its scenes by position. {markers, leftChapters, leftBreaks}.
function keepMarkers(own, detected) {
  const mine = Array.isArray(own) ? own : [];
  const found = Array.isArray(detected) ? detected : [];
  let room = Math.max(0, MARKERS_MAX - mine.length);
  if (found.length <= room) return { markers: [...mine, ...found], leftChapters: 0, leftBreaks: 0 };
  const byPlace = (a, b) => a.wordCount - b.wordCount;
  const chapters = found.filter((m) => m.type === 'chapter').sort(byPlace);
  const scenes = found.filter((m) => m.type !== 'chapter').sort(byPlace);
  const kept = new Set();
  for (const m of [...chapters, ...scenes]) {
    if (room === 0) break;
    kept.add(m);
    room -= 1;
  }
  return {
    markers: [...mine, ...found.filter((m) => kept.has(m))],
    leftChapters: chapters.filter((m) => !kept.has(m)).length,
    leftBreaks: scenes.filter((m) => !kept.has(m)).length,
  };
}

function countOf(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

// " Bird’s Eye keeps 3,000 markers, so the last … was/were left out.", or ''.
function leftOutText(chapters, breaks) {
  const parts = [];
  if (chapters > 0) parts.push(`the last ${countOf(chapters, 'chapter', 'chapters')}`);
  if (breaks > 0) parts.push(`the last ${countOf(breaks, 'scene break', 'scene breaks')}`);
  if (parts.length === 0) return '';
  return ` Bird\u2019s Eye keeps ${fmtNum(MARKERS_MAX)} markers, so ${parts.join(' and ')} ${chapters + breaks === 1 ? 'was' : 'were'} left out.`;
}

function keptOldText() {
  return KEPT_OLD_TEXT;
}

// The Scan now status line. scan: {mode ("auto", "fallback" or "manual"),
// chapters, breaks, headings (how many of each were found), leftChapters,
// leftBreaks, keptOld (whether the last scan's markers were kept)}.
function scanStatusText(scan) {
  const s = scan || {};
  const left = leftOutText(s.leftChapters || 0, s.leftBreaks || 0);
  const kept = s.keptOld ? KEPT_OLD_TEXT : '';
  const headings = s.headings || 0;
  if (s.mode === 'auto') {
    const breaks = s.breaks > 0 ? ` and ${countOf(s.breaks, 'scene break', 'scene breaks')}` : '';
    return `Detected ${countOf(s.chapters || 0, 'chapter', 'chapters')}${breaks}.${left}`;
  }
  if (s.mode === 'fallback') {
    if (headings > 0) {
      return `No chapters detected automatically \u2013 used your heading settings instead: found ${countOf(headings, 'heading', 'headings')}.${left}`;
    }
    return `No chapters or scene breaks found \u2013 try \u201CSet by heading level\u201D to pick which headings to use.${kept}`;
  }
  if (headings > 0) return `Found ${countOf(headings, 'heading', 'headings')} \u2013 markers updated.${left}`;
  return `No Heading 1/Heading 2 styles found in this document.${kept}`;
}

// The coverage line under the marker list: how many words come after the
// last chapter's end ('' for an empty document).
function markerCoverageText(markers, total, openLabel) {
  if (typeof total !== 'number' || total <= 0) return '';
  let lastEnd = 0;
  for (const m of markersOfType(markers, 'chapter')) lastEnd = Math.max(lastEnd, chapterMarkerEnd(m, total));
  const after = Math.max(0, total - lastEnd);
  if (after === 0) return `All ${fmtNum(total)} words are covered by a Chapter marker`;
  const open = typeof openLabel === 'string' ? openLabel.trim() : '';
  if (open !== '') {
    return `${fmtNum(after)} of ${fmtNum(total)} words are in \u201C${open}\u201D \u2013 no marker yet since there\u2019s no heading after it to close it out`;
  }
  return `${fmtNum(after)} of ${fmtNum(total)} words not yet marked (since your last Chapter marker)`;
}

// A marker's day as the locale's short month and day; '' for anything but "YYYY-MM-DD".
// The short day formatter by locale, made once each: making one costs far
// more than using it, and the marker list writes a day per marker.
const markerDayFormats = new Map();

function markerDayFormat(locale) {
  const key = locale === undefined ? '' : String(locale);
  if (!markerDayFormats.has(key)) {
    let format;
    try {
      format = new Intl.DateTimeFormat(locale, { month: 'short', day: 'numeric' });
    } catch (e) {
      format = new Intl.DateTimeFormat('en-GB', { month: 'short', day: 'numeric' });
    }
    markerDayFormats.set(key, format);
  }
  return markerDayFormats.get(key);
}

function markerDayText(date, locale) {
  const m = typeof date === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(date) : null;
  if (!m) return '';
  const day = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  if (Number.isNaN(day.getTime())) return '';
  return markerDayFormat(locale).format(day);
}

// A marker's words: a chapter's length from its start (never below 0), a scene's start.
function markerWordsText(marker, chapterStart, total) {
  if (marker.type === 'chapter') {
    const n = Math.max(0, chapterMarkerEnd(marker, total) - (typeof chapterStart === 'number' ? chapterStart : 0));
    return `${countOf(n, 'word', 'words')}${marker.toEnd === true ? ' (to the end of the manuscript)' : ''}`;
  }
  return `starts at word ${fmtNum(marker.wordCount)}`;
}

// The line under a marker's label: its day and its words, joined by " · ".
function markerRowLine(marker, chapterStart, total, locale) {
  return [markerDayText(marker.date, locale), markerWordsText(marker, chapterStart, total)].filter((s) => s !== '').join(' \u00B7 ');
}
