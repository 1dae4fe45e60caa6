'use strict';
// What the page reads back from storage, from a backup file or from a link a
// writer pastes, on hostile values: a stored document record of any shape is
// cleaned without an exception into a record that cleans to itself; a backup
// of any content restores without an exception and, restored again, writes
// nothing; a sprint link is found in any text only with a length and a
// start the rules allow.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { fc, holds, prose } = require('./fuzz-inputs.js');

const page = loadPage(['reminders.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/backup.js'], {
  globals: { PROSE_CHECKS_VERSION: 21 },
});
const call = (name, ...args) => plain(page.get(name)(...args));

const TODAY = '2024-05-06';
const NOW = Date.UTC(2024, 4, 6, 9, 30);
const EMPTY_RECORD = call('docStateRecord', call('readDocState', {}, TODAY));

// A value of any JSON shape, with the awkward keys a stored object may carry.
const anyValue = fc.letrec((tie) => ({
  value: fc.oneof(
    { depthSize: 'small', withCrossShrink: true },
    fc.constantFrom(null, true, false, 0, -1, 1e308, -0.5, 2024, '', '2024-05-06', 'x'.repeat(300)),
    fc.integer(), fc.double(), prose,
    fc.array(tie('value'), { maxLength: 4 }),
    fc.dictionary(fc.oneof(fc.string({ maxLength: 6 }), fc.constantFrom('__proto__', 'constructor', '2024-05-06', 'id')),
      tie('value'), { maxKeys: 4 }),
  ),
})).value;

// A stored record: each of the record's own keys holding a value of its own shape or of any other.
const storedRecord = fc
  .array(fc.tuple(fc.constantFrom(...Object.keys(EMPTY_RECORD)), fc.oneof(anyValue, fc.constant(undefined))), { maxLength: 12 })
  .map((entries) => {
    const record = structuredClone(EMPTY_RECORD);
    for (const [key, value] of entries) {
      if (value === undefined) delete record[key];
      else record[key] = value;
    }
    return record;
  });

// What the page keeps of a stored record.
const cleaned = (stored) => call('docStateRecord', call('readDocState', stored, TODAY));

test('a stored record of any shape is cleaned into one that cleans to itself', () => {
  holds(fc.property(fc.oneof(storedRecord, anyValue), (stored) => {
    const once = cleaned(stored);
    assert.deepEqual(cleaned(stored), once);
    assert.deepEqual(cleaned(once), once);
    const imported = call('cleanImportedDoc', stored);
    assert.deepEqual(call('cleanImportedDoc', imported), imported);
  }));
});

test('a backup of any content restores without an exception, and restored again writes nothing', () => {
  const backup = fc.record({
    app: fc.constant(page.get('BACKUP_APP')),
    documents: fc.dictionary(fc.oneof(fc.string({ maxLength: 8 }), fc.constantFrom('', '__proto__', 'doc1')),
      fc.oneof(storedRecord, anyValue), { maxKeys: 3 }),
    settings: fc.oneof(anyValue, fc.dictionary(fc.constantFrom('manuscripts', 'writingReminders', 'dailyGoal', 'theme'), anyValue)),
  });
  const here = fc.dictionary(fc.constantFrom('tabState_doc1', 'tabState_', 'manuscripts', 'writingReminders'), anyValue, { maxKeys: 3 });
  holds(fc.property(backup, here, (file, store) => {
    const read = call('readBackupText', JSON.stringify(file));
    if (read.error) return;
    assert.equal(typeof call('restoreQuestion', read.backup), 'string');
    const writes = call('backupWrites', store, read.backup, NOW);
    const after = { ...store, ...writes };
    assert.deepEqual(call('backupWrites', after, read.backup, NOW + 60000), {});
  }));
  holds(fc.property(fc.oneof(prose, anyValue.map((v) => JSON.stringify(v) ?? '')), (text) => {
    const read = call('readBackupText', text);
    assert.ok(typeof read.error === 'string' || typeof read.backup === 'object');
  }));
});

test('a sprint link is found in any text only with an allowed length and start', () => {
  const pasted = fc.tuple(prose, fc.integer({ min: 0, max: 99999999999 }), fc.integer({ min: 0, max: 999 }), prose)
    .map(([before, at, minutes, after]) => `${before}https://x.invalid/sprint/#at=${at}&m=${minutes}${after}`);
  holds(fc.property(fc.oneof(prose, pasted), fc.integer({ min: 0, max: 4e12 }), (text, now) => {
    const link = call('sprintLinkRead', text, now);
    if (link === null) return;
    assert.ok(Number.isInteger(link.minutes) && link.minutes >= 1 && link.minutes <= 180);
    assert.ok(Number.isFinite(link.startMs) && link.startMs - now <= 24 * 3600 * 1000);
    assert.deepEqual(call('sprintLinkRead', text, now), link);
  }));
});
