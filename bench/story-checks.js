'use strict';
// Times the story checks on 100,000 words of Jane Austen with the book's
// chapters (its "CHAPTER" lines) given as the `chapters` option: tense and
// point of view, the white room, pacing with chapter openings, and the
// chapter statistics of every chapter; and the story clock over the same text
// with its chapters as scenes, and what changed between two lists of 2,000
// scenes; the continuity check (positions and looks), and its time on two
// adversarial texts; head hopping, with who's who apart. Each twice: first with every memo empty (the word tables stay
// loaded), then again after one paragraph changed with the memos of the first
// kept, as the panel checks again while one writes; the median of 5 such
// pairs, beside counting the words of the same text in the same run; the
// targets are for the second. Pacing and openings turn the chapters' word
// positions into offsets through the book's word starts, timed on their own
// beside them (the panel makes them once per text for every check). In Node and, when installed, in the web view's
// own engine (Debian's jsc). Last, the Field Guide as a Word file for a big
// book's model (300 characters, 500 glossary entries, 400 scenes): our own
// storyBibleDocx beside jszip storing the same five files (no compression)
// in the same Node run. Run: node bench/story-checks.js

const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const JSZip = require('jszip');
const { loadPage } = require('../tests/panel/harness.js');

const WORDS = 100_000;
const RUNS = 5;
const SCENES = 2000;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
// Targets in jsc, ms.
const TARGETS = { tense: 100, whiteRoom: 100, pacingOpenings: 50, chapterStats: 300, clock: 40, sceneChanges: 10, continuity: 25, headHops: 50 };
// Head hopping from every memo empty, in jsc, ms.
const HEAD_HOPS_COLD_MS = 300;
// The continuity check from every memo empty (the cast and who's who included), in jsc, ms.
const CONTINUITY_COLD_MS = 250;
// Adversarial texts for the continuity check: each under this, ms.
const ADVERSARIAL_MS = 1000;

// Runs in either engine, the page's functions as its globals.
function timeStory(text, runs, sceneCount, now) {
  const starts = bookWordStarts(text);
  const heads = [];
  for (const m of text.matchAll(/^CHAPTER [IVXLC]+\s*$/gm)) heads.push(proseWordIndexAt(starts, m.index) + 1);
  const chapters = heads.map((at, i) => ({
    label: `Chapter ${i + 1}`, end: i + 1 < heads.length ? heads[i + 1] - 1 : Number.MAX_SAFE_INTEGER,
  }));
  const before = [];
  for (let i = 0; i < sceneCount; i++) before.push([`s${i}`, `Scene ${i}`, 500 + (i % 37)]);
  const after = before.slice();
  after.splice(sceneCount / 2, 0, ...after.splice(10, 1));
  after[7] = [after[7][0], after[7][1], after[7][2] + 40];
  proseTables();
  // First: every memo empty. Again: one paragraph of the text changed, the
  // memos of the run before kept, as the panel checks again while one writes.
  const edited = (i) => text.replace('\n', `\nA line written now, number ${i}.\n`);
  // `prepare` makes a run's input from the text before the clock starts.
  const median = (work, prepare = (t) => t) => {
    const first = [];
    const again = [];
    for (let i = 0; i < runs; i++) {
      proseResetMemos();
      let input = prepare(text);
      let t0 = now();
      work(input);
      first.push(now() - t0);
      input = prepare(edited(i));
      t0 = now();
      work(input);
      again.push(now() - t0);
    }
    const mid = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
    return { first: mid(first), again: mid(again) };
  };
  const has = (name) => typeof globalThis[name] === 'function';
  const segmentsOf = (t) => chapterSpans(t, chapters)
    .map((c) => ({ label: c.label, text: t.slice(c.start, c.end), wc: countWords(t.slice(c.start, c.end)) }));
  const scenesOf = (t) => chapterSpans(t, chapters).map((c) => ({ start: c.start, end: c.end }));
  return {
    words: countManuscriptWords(text),
    chapters: chapters.length,
    count: median((t) => countManuscriptWords(t)),
    tense: median((t) => findTensePovDrift(t, [], null)),
    whiteRoom: median((t) => whiteRoomSummary(t, { chapters })),
    pacingOpenings: median((t) => {
      computePacing(t, chapters);
      chapterOpeningsSummary(t, { chapters });
    }),
    wordStarts: median((t) => bookWordStarts(t)),
    chapterStats: median((segments) => chapterStyleStats(segments), segmentsOf),
    clock: has('storyClock') ? median(({ t, scenes }) => storyClock(t, scenes), (t) => ({ t, scenes: scenesOf(t) })) : null,
    sceneChanges: has('sceneChanges') ? median(() => sceneChanges(before, after)) : null,
    continuity: has('continuityFindings') ? median((t) => continuityFindings(t, { chapters })) : null,
    whoIsWho: median((t) => whoIsWho(t, { chapters })),
    headHops: has('headHopsSummary') ? median((t) => headHopsSummary(t, { chapters })) : null,
    adversarial: has('continuityFindings') ? [
      ['10,000 sentences "<Name> and"', Array.from({ length: 10000 }, () => 'Corwen and').join('. ')],
      ['one 200,000-character sentence', `Corwen stood up and ${'the long road went on and '.repeat(8000)}Corwen stood up.`],
    ].map(([name, t]) => {
      proseResetMemos();
      const t0 = now();
      continuityFindings(t, {});
      return { name, ms: now() - t0 };
    }) : [],
  };
}

function report(engine, t) {
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, ${t.chapters} chapters, median of ${RUNS} runs;`
    + ' first: every memo empty; again: after a one-paragraph change');
  console.log(`${''.padEnd(26)} ${'first'.padStart(10)} ${'again'.padStart(10)}  again / the count`);
  const line = (name, ms, target) => {
    if (ms === null) return console.log(`${name.padEnd(26)} not built`);
    const over = engine === 'jsc' && ms.again > target ? `  over the ${target} ms target` : '';
    return console.log(`${name.padEnd(26)} ${ms.first.toFixed(1).padStart(7)} ms ${ms.again.toFixed(1).padStart(7)} ms`
      + `  ${(ms.again / t.count.again).toFixed(1).padStart(5)}x${over}`);
  };
  line('countManuscriptWords', t.count, Infinity);
  line('tense and point of view', t.tense, TARGETS.tense);
  line('white room', t.whiteRoom, TARGETS.whiteRoom);
  line('pacing and openings', t.pacingOpenings, TARGETS.pacingOpenings);
  line('  of which word starts', t.wordStarts, Infinity);
  line('chapterStyleStats', t.chapterStats, TARGETS.chapterStats);
  line('storyClock', t.clock, TARGETS.clock);
  line(`sceneChanges of ${SCENES.toLocaleString('en-US')}`, t.sceneChanges, TARGETS.sceneChanges);
  line('continuity', t.continuity, TARGETS.continuity);
  if (t.continuity && engine === 'jsc' && t.continuity.first > CONTINUITY_COLD_MS) {
    console.log(`  continuity first is over the ${CONTINUITY_COLD_MS} ms target`);
  }
  line('  of which who\u2019s who', t.whoIsWho, Infinity);
  line('head hopping', t.headHops, TARGETS.headHops);
  if (t.headHops && engine === 'jsc' && t.headHops.first > HEAD_HOPS_COLD_MS) console.log(`  head hopping first is over the ${HEAD_HOPS_COLD_MS} ms target`);
  for (const a of t.adversarial) {
    console.log(`  continuity, ${a.name}: ${a.ms.toFixed(1)} ms${a.ms > ADVERSARIAL_MS ? `  over the ${ADVERSARIAL_MS} ms limit` : ''}`);
  }
}

const text = realProse(WORDS);
report('node', runInNode(SCRIPTS, timeStory, [text, RUNS, SCENES]));
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeStory, [text, RUNS, SCENES]));
else console.log(`jsc: not installed (${JSC}), skipped`);

// ---- the Field Guide as a Word file ----

const GUIDE_SCRIPTS = ['ext/bible.js', 'ext/plan.js', 'ext/bible-parts.js', 'ext/bible-docx.js'];
const GUIDE_RUNS = 9;

// A big book's Field Guide model.
function bigGuide() {
  const chapter = (i) => `Chapter ${1 + (i % 40)}`;
  return {
    title: 'The Long Book', made: '18 December 2026',
    characters: Array.from({ length: 300 }, (_, i) => ({
      name: `Person ${i}`, pronoun: 'she', also: [`P${i}`], family: [`sister of Person ${i + 1}`], dies: '',
      first: chapter(i), chapters: [chapter(i), chapter(i + 1), chapter(i + 3), chapter(i + 7)],
      looks: [{ title: 'Eyes', values: ['grey (3\u00d7)', 'green (1\u00d7)'] }, { title: 'Hair', values: ['dark & <long> (2\u00d7)'] }],
    })),
    glossary: Array.from({ length: 500 }, (_, i) => ({ word: `word${i}`, def: `what word ${i} means in the world of the book`, yours: i % 2 === 0 })),
    scenes: Array.from({ length: 400 }, (_, i) => ({
      chapter: chapter(Math.floor(i / 10)), scene: `Scene ${(i % 10) + 1}`, words: '1,234', pov: `Person ${i % 300}`,
      place: 'The Mill', day: `Day ${i}`, beat: '',
    })),
  };
}

async function medianMs(runs, fn) {
  const times = [];
  let size = 0;
  for (let r = 0; r < runs; r++) {
    const t0 = performance.now();
    size = (await fn()).length;
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return { ms: times[Math.floor(runs / 2)], size };
}

// Both make the whole file from the model: ours lays it out and zips it;
// jszip stores (no compression) the same five files, laid out by our code.
async function timeFieldGuide() {
  const page = loadPage(GUIDE_SCRIPTS);
  const model = bigGuide();
  const ours = await medianMs(GUIDE_RUNS, () => page.get('storyBibleDocx')(model));
  const theirs = await medianMs(GUIDE_RUNS, () => {
    const zip = new JSZip();
    zip.file('[Content_Types].xml', page.get('BIBLE_CONTENT_TYPES'));
    zip.file('_rels/.rels', page.get('BIBLE_PACKAGE_RELS'));
    zip.file('word/_rels/document.xml.rels', page.get('BIBLE_DOCUMENT_RELS'));
    zip.file('word/document.xml', page.get('storyBibleDocumentXml')(model));
    zip.file('word/styles.xml', page.get('BIBLE_STYLES'));
    return zip.generateAsync({ type: 'uint8array', compression: 'STORE' });
  });
  console.log(`Field Guide .docx (300 characters, 500 glossary entries, 400 scenes), median of ${GUIDE_RUNS}, node:`);
  console.log(`  storyBibleDocx       ${ours.ms.toFixed(1).padStart(7)} ms  ${ours.size.toLocaleString('en-US')} bytes`);
  console.log(`  jszip, stored        ${theirs.ms.toFixed(1).padStart(7)} ms  ${theirs.size.toLocaleString('en-US')} bytes`);
  console.log(ours.ms < theirs.ms ? '  ours is faster' : '  ours is SLOWER than jszip');
}

timeFieldGuide().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
