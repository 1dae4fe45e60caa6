'use strict';
// Fix in Chromium with the fake shell and a fake editor side in the bridge
// (the kinds it fixes, a fix that records its edits and answers as told, its
// sentences, whether the editor is ready): the first Fix asks and a No
// changes nothing; a paragraph changed in the editor stops the Fix; a fix
// not saved leaves the report alone; Fix all in the book is one call; a
// stronger verb is read back and offers Undo only when it came out right;
// a document switch while a Fix waits shows nothing on the new document.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, answerDialogs, dialogsAsked, pagesDoc, pagesFiles, recordKeyOf, dayKey, shotPath } = require('./rig.js');
const { BOOK, bookText, onEdit, reportShown, barReads } = require('./checks-book.js');

const rig = rigForFile(test);

// The editor side of Fix as a fake in the page: each answer in `answers`
// says how the next fix ends (saved or not, or typed with something extra);
// `hold` keeps the next fix waiting until released.
function installFakeFix(kinds) {
  const fake = { calls: [], answers: [], held: null };
  window.__fakeFix = fake;
  window.__quilmoFixKinds = new Set(kinds);
  window.__quilmoWordFix = async (text, edits) => {
    const shell = window.__fakeShell.state;
    const path = shell.active;
    fake.calls.push({ text, edits });
    if (fake.held) await fake.held.promise;
    const how = fake.answers.length ? fake.answers.shift() : {};
    const saved = how.saved !== false;
    const changed = edits.slice().sort((a, b) => b.start - a.start)
      .reduce((t, e) => t.slice(0, e.start) + e.with + (how.extra || '') + t.slice(e.end), text);
    if (saved) shell.files[path] = { ...shell.files[path], text: changed };
    return { done: edits.map((e) => e.target), refused: [], stopped: null, undone: false, restored: false, saved, wasSaved: true, error: null };
  };
  window.__quilmoWordFixNote = (a) => {
    if (a.stopped) return { text: `Pages says: ${a.stopped}.`, ok: false };
    if (!a.saved) return { text: 'Fixed in Pages but not saved: save it in Pages to see the change here.', ok: false };
    return { text: `Fixed ${a.done.length} in Pages and saved.`, ok: true };
  };
  window.__quilmoFixReady = () => null;
}

const withFix = (kinds = ['pages']) => ({ before: (p) => p.addInitScript(installFakeFix, kinds) });
const calls = (page) => page.evaluate(() => window.__fakeFix.calls);
const fileText = (page, path = BOOK.path) => page.evaluate((p) => window.__fakeShell.state.files[p].text, path);
const note = (page) => page.evaluate(() => (fixNote ? fixNote.text : null));
const fixesCounted = (page) => page.evaluate(() => JSON.stringify(achState && achState.stats && achState.stats.fixes));
const doubledOpen = async (page) => {
  await page.click('.pa-row-head[data-row="doubles"], .pa-row-head[data-row="doubled"]');
  await page.waitForSelector('#analysisResults button[data-action="replace"][data-key="the the"]');
};
const pressFix = (page, key = 'the the') => page.click(`#analysisResults button[data-action="replace"][data-key="${key}"]`);
const noteReads = (page, text) => page.waitForFunction((t) => fixNote && fixNote.text === t, text);

test('the first Fix asks: No changes nothing and asks again; Yes fixes, is kept, and the checks read the change', async () => {
  const page = await openPanel(rig, onEdit({}, { proseView: { pass: 'full' } }), withFix());
  try {
    await reportShown(page);
    await doubledOpen(page);
    await answerDialogs(page, 'Cancel');
    await pressFix(page);
    await page.waitForFunction(() => window.__fakeShell.state.dialogs.length === 1);
    await page.waitForTimeout(300);
    assert.equal((await calls(page)).length, 0);
    assert.equal(await fileText(page), bookText());
    assert.match((await dialogsAsked(page))[0], /^Fix changes your document in Pages itself, like typing it there, and Pages\u2019s own Undo takes it back\.\n\nPages has to have it open\./);

    const fixesBefore = await fixesCounted(page);
    await answerDialogs(page, 'Ok');
    await pressFix(page);
    await noteReads(page, 'Fixed 1 in Pages and saved.');
    assert.equal((await dialogsAsked(page)).length, 2);
    const [call] = await calls(page);
    const at = bookText().indexOf('the the');
    assert.deepEqual(call.edits, [{ start: at, end: at + 7, with: 'the', target: 'the the\u00000' }]);
    assert.equal(await page.evaluate(() => window.__fakeShell.local().pagesFixAgreed), true);
    // The checks read the file again: the doubled word is gone from the report.
    await page.waitForSelector('#analysisResults button[data-action="replace"][data-key="the the"]', { state: 'detached', timeout: 20000 });
    assert.notEqual(await fixesCounted(page), fixesBefore);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a paragraph changed in the editor stops the Fix; a fix not saved leaves the report and runs no check', async () => {
  const page = await openPanel(rig, onEdit({}, { proseView: { pass: 'full' }, pagesFixAgreed: true }), withFix());
  try {
    await reportShown(page);
    await doubledOpen(page);
    // The writer changed the paragraph since the checks read it.
    await page.evaluate((p) => {
      const f = window.__fakeShell.state.files[p];
      f.text = f.text.replace('In the dead of night the the tide', 'Late at night the the tide');
    }, BOOK.path);
    await pressFix(page);
    await noteReads(page, 'This one changed since Quillbrook read your document: Check again.');
    assert.equal((await calls(page)).length, 0);
    assert.equal(await page.evaluate(() => window.__fakeShell.state.dialogs.length), 0);

    // Put back; the editor fixes but can't save: the file has the old words.
    await page.evaluate(([p, text]) => {
      window.__fakeShell.state.files[p].text = text;
      window.__fakeFix.answers.push({ saved: false });
    }, [BOOK.path, bookText()]);
    const reads = await page.evaluate(() => window.__fakeShell.count('read_document'));
    await pressFix(page);
    await noteReads(page, 'Fixed in Pages but not saved: save it in Pages to see the change here.');
    await page.waitForTimeout(800);
    // One read for the Fix itself, none for a check after it.
    assert.equal(await page.evaluate(() => window.__fakeShell.count('read_document')), reads + 1);
    assert.ok(await page.isVisible('#analysisResults button[data-action="replace"][data-key="the the"]'));
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('Fix all in the book sends every key in one call and counts no fixes', async () => {
  const text = `${bookText()}\nThey sat and and waited by by the door.`;
  const files = { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text } };
  const page = await openPanel(rig, onEdit({ files }, { proseView: { pass: 'full' }, pagesFixAgreed: true }), withFix());
  try {
    await reportShown(page);
    const before = await fixesCounted(page);
    await page.evaluate(() => fixAllInBook('doubled'));
    await noteReads(page, 'Fixed 3 in Pages and saved.');
    const all = await calls(page);
    assert.equal(all.length, 1);
    assert.deepEqual(all[0].edits.map((e) => e.target.split('\u0000')[0]).sort(), ['and and', 'by by', 'the the']);
    assert.equal(await fixesCounted(page), before);
    assert.doesNotMatch(await fileText(page), /the the|and and|by by/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a stronger verb read back exactly offers Undo; Undo after the words changed says so; a verb that came out otherwise offers none', async () => {
  const page = await openPanel(rig, onEdit({}, { proseView: { pass: 4 }, pagesFixAgreed: true }), withFix());
  try {
    await reportShown(page);
    await page.click('.pa-eye[data-check="adverbs"]');
    await barReads(page, '1 of 4');
    await page.waitForSelector('#findingBar .fb-try');
    const verb = await page.textContent('#findingBar .fb-try');
    assert.equal(await page.textContent('#findingBar .fb-label'), 'walked slowly');
    await page.click('#findingBar .fb-try');
    await noteReads(page, `\u201cwalked slowly\u201d is now \u201c${verb}\u201d.`);
    await page.waitForSelector('#findingBar [data-nav="undo"]');
    assert.match(await fileText(page), new RegExp(`She ${verb} along the quay`));
    await page.screenshot({ path: shotPath('fix-stronger-verb') });

    // The writer typed over the verb: Undo takes nothing back.
    await page.evaluate(([p, v]) => {
      const f = window.__fakeShell.state.files[p];
      f.text = f.text.replace(`She ${v} along`, 'She ran along');
    }, [BOOK.path, verb]);
    await page.click('#findingBar [data-nav="undo"]');
    await noteReads(page, 'The words changed since: nothing to take back.');
    assert.equal((await calls(page)).length, 1);
    assert.equal(await page.isVisible('#findingBar [data-nav="undo"]'), false);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }

  const again = await openPanel(rig, onEdit({}, { proseView: { pass: 4 }, pagesFixAgreed: true }), withFix());
  try {
    await reportShown(again);
    await again.evaluate(() => window.__fakeFix.answers.push({ extra: ' ' }));
    await again.click('.pa-eye[data-check="adverbs"]');
    await again.waitForSelector('#findingBar .fb-try');
    const verb = await again.textContent('#findingBar .fb-try');
    await again.click('#findingBar .fb-try');
    await noteReads(again, `It didn\u2019t come out as \u201c${verb}\u201d: check the text there and fix it by hand.`);
    assert.equal(await again.isVisible('#findingBar [data-nav="undo"]'), false);
    assert.equal(await again.isVisible('#paFixNote button[data-action="fix-undo"]'), false);
  } finally {
    await closePanel(again);
  }
});

test('a document switch while a Fix waits shows nothing on the new document', async () => {
  const OTHER = pagesDoc('/books/other.pages', 'Other');
  const config = onEdit({}, { proseView: { pass: 'full' }, pagesFixAgreed: true, [recordKeyOf(OTHER)]: { mode: 'edit', history: { [dayKey(-1)]: 200 } } });
  config.documents = [BOOK, OTHER];
  config.files[OTHER.path] = pagesFiles(OTHER.path, OTHER.name, 200);
  const page = await openPanel(rig, config, withFix());
  try {
    await reportShown(page);
    await doubledOpen(page);
    await page.evaluate(() => {
      let release;
      window.__fakeFix.held = { promise: new Promise((resolve) => (release = resolve)), release };
    });
    await pressFix(page);
    await page.waitForFunction(() => window.__fakeFix.calls.length === 1);
    assert.equal(await note(page), 'Fixing in Pages\u2026');
    await page.evaluate((p) => {
      window.__fakeShell.state.active = p;
      window.__fakeShell.emit('documents-changed');
    }, OTHER.path);
    await page.waitForFunction((k) => currentDocKey === k, `url:https://documents.quillbrook.invalid/pages/${encodeURIComponent(OTHER.path)}`);
    await page.evaluate(() => window.__fakeFix.held.release());
    await page.waitForTimeout(800);
    assert.equal(await note(page), null);
    assert.equal(await page.isVisible('#paFixNote'), false);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
