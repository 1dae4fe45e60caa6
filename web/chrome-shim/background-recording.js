'use strict';
// Documents not shown, counted into their own records by the panel's rules.

// A count the shown document had before a switch to it, kept for the sprint.
let shimCountBefore = null;

// Today's start moves by a change to what is counted, once.
function shimShiftStartOf(record, delta, total, today) {
  const history = shimIsObject(record.history) ? record.history : {};
  if (delta === 0 || Object.keys(history).length === 0) return;
  if (record.writeStartDate === today && shimIsNumber(record.writeStartValue)) {
    record.writeStartValue += delta;
  } else if (priorDayIn(history, today) !== '') {
    record.writeStartDate = today;
    record.writeStartValue = baselineFromHistory(history, today, total) + delta;
    record.writeStartFrom = priorDayIn(history, today);
  }
}

// The total as stored: a number, its text, or the text the panel shows ("5,300").
function shimStoredTotal(value) {
  if (shimIsNumber(value)) return value;
  if (typeof value !== 'string') return undefined;
  const text = value.trim();
  if (!/^\d{1,3}(?:[,.\u00a0\u202f' ]\d{3})*$|^\d+$/.test(text)) return undefined;
  return Number(text.replace(/\D/g, ''));
}

// Counts a document that is not shown into its own record by the panel's
// rules; answers whether its count moved (someone is writing in it).
async function shimRecordInBackground(d) {
  if (d.missing) return false;
  let files;
  try {
    files = await shimInvoke('read_document', { path: d.path });
  } catch {
    return false;
  }
  try {
    const docKey = shimDocKeyOf(d);
    const key = trackingKey(docKey);
    const stored = (await shimAreaGet(shimLocal, [key]))[key];
    const record = shimIsObject(stored) ? stored : {};
    const marks = await shimReadNotesSetting();
    const counts = shimCountsOf(outlineParagraphs(files), marks);
    const total = counts.total;
    const before = shimStoredTotal(record.lastKnownTotal);
    const today = localDateStr();
    let moved = false;
    const shifts = shimIsObject(record.countShifts) ? record.countShifts : {};
    if (d.kind === 'scrivener' && !shifts.scrivAnnotationsOut) {
      record.countShifts = { ...shifts, scrivAnnotationsOut: true };
      shimShiftStartOf(record, counts.raw - shimAnnotatedTotal(files), total, today);
      moved = true;
    }
    if (applyNoteMarks(record, marks, counts, today)) moved = true;
    if (recordTotal(record, total, today, { jumps: true })) moved = true;
    if (d.name && record.docTitle !== d.name) {
      record.docTitle = d.name;
      moved = true;
    }
    if (!moved) return false;
    record.lastKnownTotal = String(total);
    record.countRuleV2 = true;
    if (!record.mode) record.mode = 'write';
    await shimAreaSet(shimLocal, { [key]: record });
    if (before === undefined || before === total) return false;
    shimCountBefore = { key: docKey, total: before, at: Date.now() };
    return true;
  } catch (e) {
    console.error(e);
    return false;
  }
}
