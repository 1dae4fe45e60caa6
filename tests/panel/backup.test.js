'use strict';
// The panel's data files: the history CSV byte for byte, the backup file,
// what a restore writes (added to what is here, never deleting, and nothing
// on a second restore of the same file), and what cleaning up removes.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['reminders.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/backup.js'], {
  globals: { PROSE_CHECKS_VERSION: 21 },
});
const call = (name, ...args) => plain(page.get(name)(...args));

const NOW = Date.UTC(2024, 4, 6, 9, 30);
const rec = (docKey) => 'tabState_' + docKey;
const A = 'url:https://documents.quillbrook.invalid/docx/%2Fbooks%2Fa.docx';
const B = 'url:https://documents.quillbrook.invalid/odt/%2Fbooks%2Fb.odt';

// Applies a restore's writes to a copy of the area, as the one storage write does.
function restored(here, backup) {
  const writes = call('backupWrites', here, backup, NOW);
  return { writes, after: { ...plain(here), ...writes } };
}

test('the history CSV of a document, byte for byte, in a German and a British locale', () => {
  const record = {
    history: { '2024-05-04': 1500, '2024-05-01': 1200, '2024-05-02': 1450 },
    editHistory: { '2024-05-02': 300, '2024-05-03': 80 },
    writeActivityHistory: { '2024-05-01': true, '2024-05-02': true, '2024-05-04': false },
  };
  const german = Buffer.from(call('historyCsvFile', record, 'de-DE'), 'utf8');
  const expected = Buffer.concat([
    Buffer.from([0xef, 0xbb, 0xbf]),
    Buffer.from('Date;Total Word Count;Edited Word Count;Counted Toward Streak\r\n'
      + '2024-05-01;1200;;Yes\r\n2024-05-02;1450;300;Yes\r\n2024-05-03;;80;\r\n2024-05-04;1500;;', 'utf8'),
  ]);
  assert.deepEqual(german, expected);
  assert.equal(call('buildHistoryCsv', record, 'en-GB').split('\r\n')[2], '2024-05-02,1450,300,Yes');
  assert.equal(call('buildHistoryCsv', {}, 'en-GB'), 'Date,Total Word Count,Edited Word Count,Counted Toward Streak');
  assert.equal(call('historyCsvName', '2024-05-06'), 'quillbrook-history-2024-05-06.csv');
});

test('a backup holds the listed settings and every record, and no other key', () => {
  const store = {
    theme: 'plum', trackWriting: false, manuscripts: [{ id: 'm1', name: 'Book', docKeys: [A] }],
    [rec(A)]: { history: { '2024-05-05': 900 } }, [rec(B)]: { dailyGoal: 500 },
    dropboxToken: 'secret', googleAccount: 'me@example.invalid', sectionOrder: { write: [] }, parasToday_x: {},
    cloudTokens: { dropbox: { access: 'a', refresh: 'r', expiresAt: 1 } },
  };
  const backup = call('buildBackupObject', store, NOW);
  assert.deepEqual(backup, {
    app: 'Quillbrook', backupVersion: 1, exportedAt: '2024-05-06T09:30:00.000Z',
    settings: { theme: 'plum', trackWriting: false, manuscripts: store.manuscripts },
    documents: { [A]: store[rec(A)], [B]: store[rec(B)] },
  });
  assert.equal(call('backupFileText', store, NOW), JSON.stringify(backup, null, 2));
  assert.equal(call('backupFileName', '2024-05-06'), 'quillbrook-backup-2024-05-06.json');
});

test('a chosen file is read as a backup only when it is one', () => {
  for (const [text, error] of [
    ['not json', 'That file is not valid JSON.'],
    ['[]', 'That file doesn’t look like a Quillbrook backup.'],
    ['{"app": "Other", "documents": {}}', 'That file doesn’t look like a Quillbrook backup.'],
    ['{"app": "Quillbrook"}', 'That file doesn’t look like a Quillbrook backup.'],
    ['{"app": "Quillbrook", "documents": []}', 'That file doesn’t look like a Quillbrook backup.'],
    ['{"app": "Quillbrook", "documents": null}', 'That file doesn’t look like a Quillbrook backup.'],
  ]) {
    assert.deepEqual(call('readBackupText', text), { error }, text);
  }
  const read = call('readBackupText', '{"app": "Quillbrook", "documents": {"k": {}}}');
  assert.equal(call('restoreQuestion', read.backup), 'This adds what’s in this backup to what’s here: 1 tracked document '
    + '(the days Quillbrook doesn’t have yet), your manuscripts, and your settings as they were then. Nothing here is deleted. Continue?');
  assert.match(call('restoreQuestion', { documents: { a: {}, b: {} } }), /: 2 tracked documents \(/);
});

test('restoring into an empty panel writes every record whole and every setting the backup has', () => {
  const backup = {
    app: 'Quillbrook',
    settings: {
      theme: 'slate', lastTrackedDocKey: A, sprintRecord: { words: 800, minutes: '25', date: '2024-05-01', prevWords: 0 },
      achievements: { earned: ['first'] }, proseIgnores: { adverbs: ['very'] }, writingReminders: [{ id: 'r1', time: '08:00' }],
      trackTrend: null, dropboxToken: 'never',
    },
    documents: { [A]: { history: { '2024-05-05': 900, 'not a day': 5 }, dailyGoal: 700, futureField: { kept: true } } },
  };
  const { writes } = restored({}, backup);
  assert.deepEqual(writes, {
    theme: 'slate', lastTrackedDocKey: A, sprintRecord: backup.settings.sprintRecord, achievements: { earned: ['first'] },
    proseIgnores: { adverbs: ['very'] }, writingReminders: [{ id: 'r1', time: '08:00' }],
    [rec(A)]: { history: { '2024-05-05': 900 }, dailyGoal: 700, futureField: { kept: true } },
  });
});

test('a restored reminder with a time no clock shows is dropped, and never takes the good ones with it', () => {
  const mine = [{ id: 'mine', time: '06:00' }];
  for (const [what, reminders, here, written] of [
    ['the bad one dropped', [{ id: 'ok', time: '07:30' }, { id: 'bad', time: '9999999999:00' }], mine, [{ id: 'ok', time: '07:30' }]],
    ['no id, or not an entry', [{ time: '07:30' }, 'x', null, { id: 'ok', time: '7:05' }], [], [{ id: 'ok', time: '7:05' }]],
    ['nothing good: the reminders here stay', [{ id: 'bad', time: '24:00' }, { id: 'x', time: 'soon' }], mine, undefined],
    ['not a list', 'x', mine, undefined],
    ['an empty list is the backup’s own choice', [], mine, []],
  ]) {
    const { writes } = restored({ writingReminders: here }, { app: 'Quillbrook', settings: { writingReminders: reminders } });
    assert.deepEqual(writes.writingReminders, written, what);
  }
  const { writes } = restored({}, {
    app: 'Quillbrook',
    settings: { manuscripts: [{ id: 'm', name: 'Book', reminders: [{ id: 'bad', time: '25:00' }, { id: 'r', time: '10:00' }] }] },
  });
  assert.deepEqual(writes.manuscripts, [{ id: 'm', name: 'Book', reminders: [{ id: 'r', time: '10:00' }] }], 'a manuscript’s too');
});

test('a restore adds to what is here: its records, settings kept here and manuscripts', () => {
  const here = {
    sprintRecord: { words: 1200, minutes: '25', date: '2024-05-05', prevWords: 300 },
    manuscripts: [{ id: 'm1', name: 'Mine', docKeys: [A] }],
    [rec(A)]: { history: { '2024-05-04': 1000, '2024-05-05': 1100 }, dailyGoal: 800 },
  };
  const backup = {
    app: 'Quillbrook',
    settings: {
      sprintRecord: { words: 900, minutes: '15', date: '2024-04-01', prevWords: 0 },
      manuscripts: [
        { id: 'm1', name: 'Theirs' }, { id: 'm2', name: 'Second' }, { id: 'm2', name: 'Same id again' },
        { name: 'No id' }, 'not one',
      ],
    },
    documents: { [A]: { history: { '2024-05-03': 950, '2024-05-04': 999 }, dailyGoal: 400, totalWordGoal: 90000 } },
  };
  const { writes, after } = restored(here, backup);
  assert.equal(Object.hasOwn(writes, 'sprintRecord'), false, 'the better record here stays');
  assert.deepEqual(after.manuscripts, [
    { id: 'm1', name: 'Mine', docKeys: [A] }, { id: 'm2', name: 'Second' }, { id: 'm2-2', name: 'Same id again' },
  ]);
  assert.deepEqual(after[rec(A)], {
    history: { '2024-05-03': 950, '2024-05-04': 1000, '2024-05-05': 1100 }, dailyGoal: 800, totalWordGoal: 90000,
  });
  // The same backup again finds everything here already.
  assert.deepEqual(call('backupWrites', after, backup, NOW + 60000), {});
});

test('a restored tick carries the restore time; a tick here stays as it is', () => {
  const here = {
    [rec(A)]: {
      sceneTicks: { h1abc: { 2: { d: '2024-05-01', w: 500, at: 1000 } } },
      ticksGone: { 'h1abc|3': 2000, 'h2def|4': 3000 }, untickedByHand: ['h1abc|3', 'h9zzz|1'],
    },
  };
  const backup = {
    app: 'Quillbrook',
    documents: {
      [A]: {
        sceneTicks: {
          h1abc: { 2: { d: '2024-04-01', w: 100, at: 50 }, 3: { d: '2024-04-02', w: 200, at: 60 } },
          h2def: { 4: { d: '2024-04-03', w: 300, at: 70 } },
        },
      },
    },
  };
  const { after } = restored(here, backup);
  assert.deepEqual(after[rec(A)], {
    sceneTicks: {
      h1abc: { 2: { d: '2024-05-01', w: 500, at: 1000 }, 3: { d: '2024-04-02', w: 200, at: NOW } },
      h2def: { 4: { d: '2024-04-03', w: 300, at: NOW } },
    },
    ticksGone: {}, untickedByHand: ['h9zzz|1'],
  });
  assert.deepEqual(call('backupWrites', after, backup, NOW + 60000), {});
});

test('a backup record that is not an object, or a key left empty, is passed over', () => {
  const backup = { app: 'Quillbrook', documents: { [A]: [1, 2], [B]: 'text', '': { history: {} } } };
  assert.deepEqual(call('backupWrites', {}, backup, NOW), {});
});

test('cleaning up removes only records with nothing recorded, and what goes with them', () => {
  const stale = 'url:https://documents.quillbrook.invalid/pages/%2Fold.pages';
  const tracked = 'url:https://documents.quillbrook.invalid/docx/%2Ftracked.docx';
  const store = {
    manuscripts: [{ id: 'ms1', docKeys: ['url:inbook'] }],
    [rec(stale)]: { history: { '2024-05-01': 20 }, writeActivityHistory: {}, chapterMarkers: [] },
    [rec(tracked)]: { history: { '2024-05-01': 20 } },
    [rec('doc:gdoc')]: {},
    [rec('url:shown')]: {},
    [rec('url:inbook')]: {},
    [rec('url:writing')]: { writeActivityHistory: { '2024-05-01': true } },
    [rec('url:editing')]: { editHistory: { '2024-05-01': 40 } },
    [rec('url:marked')]: { chapterMarkers: [{ at: 3 }] },
    [rec('url:broken')]: 'not a record',
    ['parasToday_' + stale]: {}, ['wordsToday_' + stale]: {}, ['bookCharacters_' + stale]: {},
    'parasToday_url:writing': {}, 'wordsToday_url:gone-long-ago': {}, 'parasToday_url:shown': {},
    'bookCharacters_url:marked': {}, bookCharacters_ms1: {},
  };
  const plan = call('cleanupPlan', store, 'url:shown', [tracked]);
  assert.deepEqual(plan.stale.sort(), [rec('url:broken'), rec(stale)].sort());
  assert.deepEqual(plan.extras.sort(), ['bookCharacters_' + stale, 'parasToday_' + stale, 'wordsToday_' + stale,
    'wordsToday_url:gone-long-ago'].sort());
  assert.equal(call('cleanupQuestion', 2), 'Remove 2 scanned pages with no writing, editing or markers recorded? '
    + 'Google Docs and manuscripts are never touched.');
  assert.match(call('cleanupQuestion', 1), /^Remove 1 scanned page with/);
});
