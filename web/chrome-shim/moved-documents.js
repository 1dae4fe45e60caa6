'use strict';
// Documents the native side followed to a new place: their records,
// manuscripts, writing minutes and goal-met days go with them.

// Moves are taken one after another; a change of the list waits for them.
let shimMoving = Promise.resolve();

function shimMovedInManuscript(manuscript, oldKey, newKey) {
  if (!shimIsObject(manuscript) || !Array.isArray(manuscript.docKeys) || !manuscript.docKeys.includes(oldKey)) {
    return manuscript;
  }
  const docKeys = [];
  for (const k of manuscript.docKeys) {
    const key = k === oldKey ? newKey : k;
    if (!docKeys.includes(key)) docKeys.push(key);
  }
  return { ...manuscript, docKeys };
}

// A document the native side followed to a new place keeps its history there.
async function shimMoveHistory(moved) {
  if (!moved || typeof moved.from !== 'string' || typeof moved.to !== 'string') return;
  const oldKey = shimDocKeyOf({ path: moved.from, kind: moved.kind });
  const newKey = shimDocKeyOf({ path: moved.to, kind: moved.kind });
  if (oldKey === newKey) return;
  const oldRecord = trackingKey(oldKey);
  const newRecord = trackingKey(newKey);
  const stored = await shimAreaGet(shimLocal, [oldRecord, newRecord, 'manuscripts', 'lastTrackedDocKey', 'writingTime', 'goalMetDays']);
  const items = {};
  const copy = shimHas(stored, oldRecord) && !shimHas(stored, newRecord);
  if (copy) items[newRecord] = stored[oldRecord];
  if (Array.isArray(stored.manuscripts)) {
    items.manuscripts = stored.manuscripts.map((m) => shimMovedInManuscript(m, oldKey, newKey));
  }
  if (stored.lastTrackedDocKey === oldKey) items.lastTrackedDocKey = newKey;
  // Minutes and goal days logged before the move still count toward the time goal and the strict streak.
  const minutes = movedWritingTime(stored.writingTime, oldKey, newKey);
  if (minutes !== null) items.writingTime = minutes;
  const goalDays = movedGoalDays(stored.goalMetDays, oldKey, newKey);
  if (goalDays !== null) items.goalMetDays = goalDays;
  await shimAreaSet(shimLocal, items);
  if (copy) await shimAreaRemove(shimLocal, [oldRecord]);
}
