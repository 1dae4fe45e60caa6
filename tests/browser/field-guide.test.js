'use strict';
// The Field Guide card in Chromium with the fake shell: without any text
// read it says to scan first and saves nothing; with the book read, both
// downloads go through the native Save dialog under the title's name with
// their types, and a save that fails says why.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, recordKeyOf, shotPath } = require('./rig.js');
const { BOOK, onEdit, reportShown } = require('./checks-book.js');

const rig = rigForFile(test);
const NO_TEXT = 'Scan in Bird\u2019s Eye first (on Edit): the Field Guide is made from what it finds.';

// Every file handed to the Save dialog with its type, as the page made it.
async function watchSaves(page) {
  await page.evaluate(() => {
    const save = window.__quilmoSaveFile;
    window.__savedTypes = [];
    window.__quilmoSaveFile = (name, blob) => {
      window.__savedTypes.push([name, blob.type]);
      return save(name, blob);
    };
  });
}

const saved = (page) => page.evaluate(() => window.__fakeShell.state.savedFiles);

async function planTab(page) {
  await page.click('#btnPlan');
  await page.waitForSelector('#btnBibleWord');
}

test('without any text read the card says to scan first and saves nothing', async () => {
  const page = await openPanel(rig, onEdit({ reads: { [BOOK.path]: { fail: 'not-open' } } }));
  try {
    await page.waitForFunction(() => document.getElementById('txtTotal').textContent !== '');
    await planTab(page);
    assert.equal(await page.textContent('#bibleEmptyNote'), NO_TEXT);
    assert.ok(await page.isVisible('#bibleEmptyNote'));
    await page.click('#btnBibleWord');
    await page.waitForFunction((t) => document.getElementById('bibleStatus').textContent === t, NO_TEXT);
    assert.equal(await page.evaluate(() => window.__fakeShell.count('save_file')), 0);
  } finally {
    await closePanel(page);
  }
});

test('both downloads go through the Save dialog with their names and types; a failed save says why', async () => {
  const shell = onEdit();
  shell.local[recordKeyOf(BOOK)].trackedCharacters = ['Mara'];
  const page = await openPanel(rig, shell);
  try {
    await reportShown(page);
    await watchSaves(page);
    await planTab(page);
    assert.equal(await page.isVisible('#bibleEmptyNote'), false);
    await page.click('#btnBibleWord');
    await page.waitForFunction(() => document.getElementById('bibleStatus').textContent.startsWith('Saved, for Word'));
    assert.equal(await page.textContent('#bibleStatus'), 'Saved, for Word, Google Docs, Pages, LibreOffice or OpenOffice.');
    await page.click('#btnBibleMarkdown');
    await page.waitForFunction(() => document.getElementById('bibleStatus').textContent === 'Saved as Markdown.');
    assert.deepEqual(await page.evaluate(() => window.__savedTypes), [
      ['The Harbour - Field Guide.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document'],
      ['The Harbour - Field Guide.md', 'text/markdown'],
    ]);
    const [docx, md] = await saved(page);
    const bytes = Buffer.from(docx.data, 'base64');
    assert.equal(bytes.readUInt32LE(0), 0x04034b50);
    assert.ok(bytes.includes(Buffer.from('word/document.xml')));
    assert.ok(bytes.includes(Buffer.from('<w:t xml:space="preserve">Mara</w:t>')), 'the tracked character\'s heading');
    const text = Buffer.from(md.data, 'base64').toString('utf8');
    assert.ok(text.startsWith('# The Harbour\n\n_Field Guide, made by Quillbrook on '), text.slice(0, 80));
    assert.ok(text.includes('\n### Mara\n'));
    await page.screenshot({ path: shotPath('field-guide-page') });

    await page.evaluate(() => window.__fakeShell.state.saveAnswers.push('No space left on device'));
    await page.click('#btnBibleWord');
    await page.waitForFunction(() => document.getElementById('bibleStatus').textContent === 'Couldn\u2019t save it: No space left on device');
    await page.evaluate(() => window.__fakeShell.state.saveAnswers.push(false));
    await page.click('#btnBibleMarkdown');
    await page.waitForFunction(() => document.getElementById('bibleStatus').textContent === '');
    assert.equal((await saved(page)).length, 2);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
