'use strict';
// A `local` storage area as a writer's restored backup of many documents
// leaves it: one record per document (about 4.9 KB each, as records with a
// year of writing days weigh), the tracked documents' manuscripts and the
// panel's small keys. Deterministic, so runs compare.

const TAB_ORIGIN = 'https://documents.quillbrook.invalid';
const DAY_MS = 86_400_000;

// Numbers in [0, 1) that look scattered but are the same every run: the
// golden-ratio sequence.
function numbers() {
  let n = 0;
  return () => {
    n += 1;
    return (n * 0.6180339887498949) % 1;
  };
}

function dayKey(ms) {
  return new Date(ms).toISOString().slice(0, 10);
}

function documentPath(i) {
  return `/home/writer/Books/Series ${1 + (i % 40)}/Book ${1 + (i % 7)}/Chapter ${String(i).padStart(5, '0')}.docx`;
}

function recordKey(i) {
  return `tabState_url:${TAB_ORIGIN}/docx/${encodeURIComponent(documentPath(i))}`;
}

function record(i, today, days, random) {
  const history = {};
  const historyAt = {};
  let total = 2000 + Math.floor(random() * 8000);
  for (let d = 13; d >= 0; d--) {
    const at = today - d * DAY_MS;
    total += Math.floor(random() * 600);
    history[days[d]] = total;
    historyAt[days[d]] = at + Math.floor(random() * DAY_MS / 2);
  }
  const writeActivityHistory = {};
  for (let d = 0; d < 400; d++) if (random() < 0.37) writeActivityHistory[days[d]] = true;
  const editHistory = {};
  for (let d = 0; d < 14; d += 3) editHistory[days[d]] = Math.floor(random() * 900);
  const chapterMarkers = [];
  for (let c = 0; c < 4; c++) {
    chapterMarkers.push({ id: `m${i}x${c}`, type: 'chapter', label: `Chapter ${c + 1}`, source: 'heading', wordCount: 1500 + c });
  }
  return {
    mode: 'write', dailyGoal: 1000, totalWordGoal: 80000, finalGoal: 1000,
    history, historyAt, writeActivityHistory, editHistory, reviseHistory: {}, editActivityHistory: {},
    sceneTicks: {}, fullPasses: [], untickedByHand: [], ticksGone: {}, checkBaseline: {},
    records: { mostWordsDay: { value: 1200 + (i % 500), date: days[i % 90] } },
    chapterMarkers, openChapterLabel: null, chapterTargetWords: 0,
    trackedCharacters: ['Emma', 'Harriet', 'Mr Knightley'], characterDeaths: {}, characterGenders: { Emma: 'f' },
    characterLinks: { aliases: {}, notDeath: {}, family: [], notFamily: [] },
    wholePostCounted: false, countRuleV2: true, docsTabsCounted: false, countShifts: {}, notesSig: '',
    jumps: {}, structurePlan: { id: '', marks: {} }, trackedPlaces: [], placeDetails: { inside: {}, also: {}, set: {} },
    storyThreads: { ok: [], plans: [] }, glossary: [], bookSettings: { setIn: null, readers: null },
    docTitle: `Chapter ${String(i).padStart(5, '0')}`, updatedAt: today - (i % 50) * DAY_MS,
    lastScanAt: today - (i % 13) * DAY_MS, lastKnownTotal: String(total).replace(/\B(?=(\d{3})+$)/g, ','), manualSelectedWords: 0,
  };
}

// The area as an object: `count` documents' records, their manuscripts (50
// documents each) and the small keys every panel has.
function restoredStore(count, today = Date.UTC(2027, 2, 30, 12)) {
  const random = numbers();
  const days = Array.from({ length: 400 }, (_, d) => dayKey(today - d * DAY_MS));
  const store = {
    interfaceMode: 'sidebar', theme: 'paper', trackWriting: true, trackEditing: true,
    writingReminders: [{ id: 'r1', time: '07:30', days: [1, 2, 3, 4, 5] }],
    lastTrackedDocKey: recordKey(0).slice('tabState_'.length),
  };
  const manuscripts = [];
  for (let i = 0; i < count; i++) {
    store[recordKey(i)] = record(i, today, days, random);
    if (i % 50 === 0) manuscripts.push({ id: `ms${i}`, name: `Book ${i / 50 + 1}`, docKeys: [], dailyGoal: 1000, goal: 80000 });
    manuscripts.at(-1).docKeys.push(recordKey(i).slice('tabState_'.length));
  }
  store.manuscripts = manuscripts;
  return store;
}

// The area's text as the program stores it, with each value's place in it
// as the program's read tells the page: {text, members: [[key, from, to]]}.
function storedArea(store) {
  const parts = ['{'];
  const members = [];
  let length = 1;
  for (const [key, value] of Object.entries(store)) {
    const head = (members.length ? ',' : '') + JSON.stringify(key) + ':';
    const text = JSON.stringify(value);
    members.push([key, length + head.length, length + head.length + text.length]);
    parts.push(head, text);
    length += head.length + text.length;
  }
  parts.push('}');
  return { text: parts.join(''), members };
}

module.exports = { restoredStore, storedArea, recordKey, documentPath, TAB_ORIGIN };
