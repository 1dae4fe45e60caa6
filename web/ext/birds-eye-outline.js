'use strict';
// Bird's Eye's outline: the reading-time line, the list of chapters and
// scenes with their lengths against the target, what each chapter is about,
// the insights (lengths, dialogue and style against the book's averages),
// and the export of it all with the character matrix as a CSV file. For a
// document that is one of several of its manuscript, the outline is the
// manuscript's. Every label and title goes in as text.

const BE_MS_INSIGHTS = 'Each document\u2019s length against the average, its dialogue and its style are under Prose Analysis, in \u201CThe whole manuscript\u201D. Open a single document to see them for its own chapters.';
const BE_ASK_SCAN = 'Scan again in the Edit tab to also see dialogue/narrative and style breakdowns here.';

const beAboutMemo = makeAboutMemo();
// The last answer of chapterAboutWords with what it was worked out from, so
// the grid asking chapter by chapter works it out once per draw.
let beAboutLast = { markers: null, total: null, text: null, words: null, at: 0, docKey: null };

function beNode(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// ---- the chapters shown ----

// The chapters' statistics of the last scan, else those kept in the record.
function outlineChapterStats() {
  if (Object.keys(lastChapterStyleStats).length > 0 || Object.keys(lastChapterDialogueStats).length > 0) {
    return { dialogue: lastChapterDialogueStats, style: lastChapterStyleStats };
  }
  const kept = popupLoaded() ? docValues.lastCharacterScanResult : null;
  return {
    dialogue: (kept && kept.chapterDialogueStats) || {},
    style: (kept && kept.chapterStyleStats) || {},
  };
}

function outlineIsManuscript() {
  return typeof currentManuscript !== 'undefined' && popupLoaded()
    && manuscriptOutlineInUse(currentManuscriptSummary, currentManuscript, currentDocKey);
}

// The manuscript's chapters, its documents in order; the shown one as it stands now.
function buildManuscriptChapterSegments() {
  const summary = currentManuscriptSummary;
  const docs = (summary && Array.isArray(summary.docs) ? summary.docs : []).map((d) => (d.docKey === currentDocKey
    ? { title: docValues.docTitle || d.title, total: birdsEyeTotal(), markers: shownMarkers() }
    : { title: d.title, total: d.total, markers: d.markers }));
  return manuscriptChapterSegments(docs, sceneHow());
}

// What the outline shows: {chapters (each with its scenes), manuscript}.
function outlineChapters() {
  if (!popupLoaded()) return { chapters: [], manuscript: false };
  if (outlineIsManuscript()) return { chapters: buildManuscriptChapterSegments(), manuscript: true };
  const chapters = buildChapterSegments(birdsEyeTotal());
  return { chapters: chapters.map((ch) => ({ ...ch, scenes: buildSceneSubSegments(ch) })), manuscript: false };
}

// ---- what a chapter is about ----

// The document's chapters as the scan's text is cut into them. Made from the
// markers alone, so the chapters the page holds keep their scenes.
function aboutSegments() {
  return chapterSegmentsOf(shownMarkers(), birdsEyeTotal());
}

// The closed and open chapters' texts from the scan's text.
function aboutChapterTexts(text) {
  return aboutSegments().map((seg) => {
    const range = proseCharRange(text, { start: seg.start, end: seg.open ? null : seg.end });
    return { label: seg.label || OUTLINE_NOT_MARKED, text: text.slice(range.start, range.end) };
  });
}

// What the words are kept under: the document, the chapter count and the labels.
function aboutKey(labels) {
  return JSON.stringify([currentDocKey, labels.length, labels]);
}

// Sends the chapters of the scan's text to the worker for their words; the
// outline is drawn again when they come.
function keywordsAway(text) {
  const docKey = currentDocKey;
  if (typeof text !== 'string' || !docKey) return Promise.resolve(null);
  const chapters = aboutChapterTexts(text);
  if (chapters.length < 2) return Promise.resolve(null);
  const key = aboutKey(chapters.map((c) => c.label));
  beAboutMemo.asked = { key, text };
  const here = () => ({ checksVersion: PROSE_CHECKS_VERSION, words: chapterKeywords(chapters).map((c) => c.words) });
  return proseAway('scope-part', { type: 'keywords', input: { chapters } }, here, proseVersionOk).then((answer) => {
    if (!answer || !Array.isArray(answer.words) || docKey !== currentDocKey) return null;
    aboutWordsMade(beAboutMemo, key, text, answer.words);
    renderOutline();
    return answer.words;
  }).catch((error) => {
    logFailure('Bird\u2019s Eye could not find what the chapters are about:', error);
    return null;
  });
}

// Per chapter of the outline the words it is about, or null: nothing
// without the scan's text or with fewer than 2 chapters.
function chapterAboutWords(count) {
  const text = lastScannedManuscriptText;
  if (typeof text !== 'string' || lastScannedDocKey !== currentDocKey || !(count >= 2)) return null;
  // The chapters' texts are cut from the scan's text by these segments: they must be the outline's.
  const now = birdsEyeClock.now();
  const last = beAboutLast;
  if (last.markers === shownMarkers() && last.total === birdsEyeTotal() && last.text === text && last.docKey === currentDocKey
    && last.words === beAboutMemo.words && now - last.at < 1000) {
    return Array.isArray(last.words) && last.words.length === count ? last.words : null;
  }
  const labels = aboutSegments().map((seg) => seg.label || OUTLINE_NOT_MARKED);
  if (labels.length !== count) return null;
  const key = aboutKey(labels);
  const words = aboutWordsFrom(beAboutMemo, { key, text, now, ask: () => keywordsAway(text) });
  beAboutLast = { markers: shownMarkers(), total: birdsEyeTotal(), text, words, at: now, docKey: currentDocKey };
  return Array.isArray(words) && words.length === count ? words : null;
}

// The grid's chapter details ask for one chapter's words.
function chapterKeywordsOf(c) {
  if (outlineIsManuscript()) return null;
  const words = chapterAboutWords(aboutSegments().length);
  return words && Array.isArray(words[c]) ? words[c] : null;
}

// ---- the outline ----

function outlineBar(status) {
  const bar = beNode('div', `be-target-bar${status.over ? ' be-target-over' : ''}`);
  bar.setAttribute('aria-hidden', 'true');
  const fill = beNode('div', 'be-target-fill');
  fill.style.width = `${Math.round(status.fill * 100)}%`;
  bar.appendChild(fill);
  return bar;
}

function outlineChapterItem(ch, about, target, openLabel) {
  const words = segmentWords(ch);
  const li = beNode('li', 'be-outline-chapter');
  const head = beNode('div', 'be-outline-head');
  head.append(beNode('span', 'be-outline-label', outlineChapterLabel(ch, openLabel)),
    beNode('span', 'be-outline-words', outlineChapterLine(words, ch.open, ch.scenes.length)));
  li.appendChild(head);
  const status = outlineTargetStatus(words, target, ch.open);
  if (status) li.append(outlineBar(status), beNode('div', 'be-outline-target', status.text));
  if (Array.isArray(about) && about.length > 0) li.appendChild(beNode('div', 'be-outline-about', `About: ${about.join(', ')}`));
  if (ch.scenes.length > 0) {
    const scenes = beNode('ul', 'be-outline-scenes');
    for (const sc of ch.scenes) scenes.appendChild(beNode('li', 'be-outline-scene', outlineSceneLine(sc)));
    li.appendChild(scenes);
  }
  return li;
}

function outlineClear(message) {
  const list = document.getElementById('outlineList');
  if (list) list.replaceChildren(...(message ? [beNode('li', 'be-empty', message)] : []));
  const count = document.getElementById('outlineCount');
  if (count) count.textContent = '0';
  const line = document.getElementById('lblBookReadingTime');
  if (line) line.textContent = '';
  const insights = document.getElementById('outlineInsights');
  if (insights) insights.replaceChildren();
  proseCallIf('renderBookShape', []);
}

// The whole outline, drawn whenever the cards are recomputed and after every marker change.
function renderOutline() {
  proseCallIf('renderSceneList');
  const list = document.getElementById('outlineList');
  if (!list) return;
  if (!popupLoaded()) {
    outlineClear('');
    return;
  }
  const { chapters, manuscript } = outlineChapters();
  if (chapters.length === 0) {
    outlineClear(manuscript ? 'No documents in this manuscript have any words yet.' : 'Add a Chapter marker above to start building your outline.');
    return;
  }
  const scenes = chapters.reduce((n, ch) => n + ch.scenes.length, 0);
  const open = chapters.some((ch) => ch.open);
  const words = chapters.reduce((n, ch) => n + segmentWords(ch), 0);
  const status = document.getElementById('lblScanStatus');
  const reading = outlineReadingLine({
    chapters: chapters.length, scenes, words, open, statusEmpty: !status || status.textContent === '',
  });
  const count = document.getElementById('outlineCount');
  if (count) count.textContent = String(chapters.length + scenes);
  const line = document.getElementById('lblBookReadingTime');
  if (line) line.textContent = reading;
  birdsEyeButtonLabel();
  const about = manuscript ? null : chapterAboutWords(chapters.length);
  const target = Number(docValues.chapterTargetWords) || 0;
  const items = chapters.map((ch, i) => outlineChapterItem(ch, about ? about[i] : null, target, docValues.openChapterLabel));
  list.replaceChildren(...(reading ? [beNode('li', 'be-outline-reading', reading)] : []), ...items);
  const insights = document.getElementById('outlineInsights');
  if (!insights) return;
  if (manuscript) {
    insights.replaceChildren(beNode('p', 'be-note', BE_MS_INSIGHTS));
    proseCallIf('renderBookShape', []);
    return;
  }
  renderOutlineInsights(chapters, chapters.map((ch) => ch.scenes));
}

// ---- the insights ----

// Opens the report's dialogue row on its pass and brings it into view.
function showDialogueRow() {
  const row = proseRowId('dialogue');
  paOpen.add(row);
  const check = proseCheck('dialogue');
  paSetView(check ? { pass: check.pass, back: check.pass } : {});
  setTimeout(() => {
    const el = document.querySelector(`#analysisResults [data-row="${row}"]`);
    if (el) el.scrollIntoView({ block: 'center', behavior: 'smooth' });
  }, 0);
}

function insightFooter(kind) {
  if (kind !== 'dialogue') return undefined;
  const link = beNode('button', 'be-link', 'See the overall split in Prose Analysis \u2192');
  link.type = 'button';
  link.addEventListener('click', showDialogueRow);
  return link;
}

function renderOutlineInsights(chapters, scenesByChapter) {
  const box = document.getElementById('outlineInsights');
  if (!box) return;
  // The sections opened stay open across a redraw.
  const opened = new Set([...box.querySelectorAll('details[open]')].map((d) => d.id));
  const found = outlineInsights(chapters, scenesByChapter, outlineChapterStats());
  const parts = [];
  if (found.averages) parts.push(beNode('p', 'be-averages', found.averages));
  for (const s of found.sections) {
    const section = buildDetailsSection(s.title, s.lines, s.empty, s.id, insightFooter(s.footer));
    if (opened.has(s.id)) section.open = true;
    parts.push(section);
  }
  if (found.askScan) parts.push(beNode('p', 'be-note', BE_ASK_SCAN));
  box.replaceChildren(...parts);
  proseCallIf('renderBookShape', chapters);
}

// ---- the export ----

// The character matrix as the export writes it: null without characters,
// {none} without a matrix yet, else its columns as the matrix shows them.
function exportMatrix() {
  const names = shownCharacters();
  if (names.length === 0) return null;
  const data = getMatrixData();
  if (!data) return { none: true };
  const anyScene = (data.segmentIsScene || []).some(Boolean)
    || (data.segmentChapters || []).some((c, i) => c !== data.segmentLabels[i]);
  const shown = aggregateMatrixColumns(data, matrixIncludeScenes && anyScene);
  const deaths = docValues.characterDeaths;
  return {
    labels: shown.segmentLabels,
    rows: names.map((name) => {
      const death = getDeath(name, deaths);
      const counts = shown.countsByName[name] || [];
      return [name, death ? death.scene || death.chapter : '', ...shown.segmentLabels.map((_, i) => counts[i] || 0)];
    }),
  };
}

function exportWhen(now) {
  const d = new Date(now);
  return `${localDateStr(d)} ${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}

async function exportBirdsEyeCsv() {
  if (!popupLoaded()) {
    birdsEyeStatus('Open a tracked document first.');
    return;
  }
  const stats = outlineChapterStats();
  const rows = birdsEyeCsvRows({
    title: docValues.docTitle, when: exportWhen(Date.now()), chapters: outlineChapters().chapters,
    openLabel: docValues.openChapterLabel, target: Number(docValues.chapterTargetWords) || 0,
    dialogue: stats.dialogue, style: stats.style, matrix: exportMatrix(),
  });
  const csv = '\uFEFF' + csvTable(rows, csvSeparators(globalThis.__quilmoLocale));
  await saveAndSay(birdsEyeCsvName(docValues.docTitle, localDateStr()), csv, 'text/csv;charset=utf-8', birdsEyeStatus,
    'Bird\u2019s Eye exported.');
}
