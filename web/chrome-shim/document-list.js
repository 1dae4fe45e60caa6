'use strict';
// The tracked documents as the native side lists them.

const SHIM_NEW_DOCUMENT_MAX_WORDS = 2000;

const shimIsToday = (ms, today) => shimIsNumber(ms) && localDateStr(new Date(ms)) === today;

async function shimReadNotesSetting() {
  const { noteMarks } = await shimAreaGet(shimLocal, ['noteMarks']);
  return cleanNoteMarks(noteMarks);
}

// A document created and changed today with few words: all of it is today's
// writing, so its day starts at 0 before anything first counts it.
async function shimStartNewDocumentsAtZero(list) {
  const today = localDateStr();
  const fresh = list.filter((d) => !d.missing && d.kind && shimIsToday(d.created, today) && shimIsToday(d.modified, today));
  if (fresh.length === 0) return;
  const stored = await shimAreaGet(shimLocal, fresh.map(shimRecordKeyOf));
  const marks = await shimReadNotesSetting();
  const items = {};
  for (const d of fresh) {
    const key = shimRecordKeyOf(d);
    if (shimHas(stored, key)) continue;
    let total;
    try {
      total = shimCountsOf(outlineParagraphs(await shimInvoke('read_document', { path: d.path })), marks).total;
    } catch {
      continue;
    }
    if (total > SHIM_NEW_DOCUMENT_MAX_WORDS) continue;
    const record = { mode: 'write', writeStartDate: today, writeStartValue: 0, history: {}, countRuleV2: true };
    if (marks.on) record.notesSig = notesSig(marks);
    items[key] = record;
  }
  await shimAreaSet(shimLocal, items);
}

async function shimLoadDocuments() {
  const answer = await shimInvoke('documents');
  const list = shimIsObject(answer) && Array.isArray(answer.documents) ? answer.documents : [];
  shimDocs = list.filter((d) => shimIsObject(d) && typeof d.path === 'string');
  shimDoc = shimDocs.find((d) => d.path === answer.active) || null;
  shimListProblem = shimIsObject(answer) && typeof answer.problem === 'string' ? answer.problem : null;
  await shimStartNewDocumentsAtZero(shimDocs);
  shimRenderBar();
}
