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
    const before = totalAsNumber(record.lastKnownTotal);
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
    // Kept as the panel shows it, as the panel's own save keeps it.
    record.lastKnownTotal = fmtNum(total);
    record.countRuleV2 = true;
    if (!record.mode) record.mode = 'write';
    await shimAreaSet(shimLocal, { [key]: record });
    if (before === null || before === total) return false;
    shimCountBefore = { key: docKey, total: before, at: Date.now() };
    return true;
  } catch (e) {
    console.error(e);
    return false;
  }
}
