'use strict';
// The built-in Pages script's own logic, run against stand-ins for the
// scripting bridge and for running Pages applications.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

const SCRIPT = '../src/source/pages_text.js';
const ICLOUD = '/Users/a/Library/Mobile Documents/com~apple~CloudDocs';

// A Pages document as the scripting bridge shows it.
function pagesDoc({ path = null, paragraphs = [], body = '', fileThrows = false, noBody = false }) {
  const bodyText = () => {
    if (noBody) throw new Error('Can\u2019t get body text.');
    return body;
  };
  bodyText.paragraphs = () => {
    if (noBody || paragraphs instanceof Error) throw new Error('Can\u2019t get paragraphs.');
    return paragraphs;
  };
  return {
    file() {
      if (fileThrows) throw new Error('Can\u2019t get file.');
      return path === null ? null : { toString: () => path };
    },
    bodyText,
  };
}

// apps: identifier -> { running, documents }; an identifier not listed is not installed.
// links: path -> the path Foundation resolves it to.
function loadScript({ apps = {}, links = {}, bridgeFails = false } = {}) {
  const asked = [];
  const Application = (id) => {
    const app = apps[id];
    if (!app) throw new Error(`Application can\u2019t be found: ${id}`);
    return {
      running: () => app.running,
      documents: () => {
        if (!app.running) throw new Error('asking a stopped Pages for documents would start it');
        asked.push(id);
        return app.documents;
      },
    };
  };
  const $ = (path) => {
    if (bridgeFails) throw new Error('no scripting bridge');
    return { stringByResolvingSymlinksInPath: { stringByStandardizingPath: { js: links[path] ?? path } } };
  };
  const page = loadPage([SCRIPT], { globals: { Application, $ } });
  return { page, asked, run: (path) => JSON.parse(page.get('run')([path])) };
}

// One running Pages with these documents open.
function withDocuments(documents) {
  return loadScript({ apps: { 'com.apple.Pages': { running: true, documents } } });
}

test('canonical resolves links, composes to NFC and drops trailing slashes', () => {
  const { page } = loadScript({ links: { '/Users/a/Link/Book.pages': '/Users/a/Docs/Book.pages' } });
  const canonical = page.get('canonical');
  assert.equal(canonical('/Users/a/Link/Book.pages'), '/Users/a/Docs/Book.pages');
  assert.equal(canonical('/Users/a/Cafe\u0301.pages'), '/Users/a/Caf\u00e9.pages');
  assert.equal(canonical('/Users/a/Book.pages//'), '/Users/a/Book.pages');
});

test('canonical keeps the path as given when the bridge fails', () => {
  const { page } = loadScript({ bridgeFails: true });
  assert.equal(page.get('canonical')('/Users/a/Cafe\u0301.pages/'), '/Users/a/Caf\u00e9.pages');
});

test('baseName, parent and the iCloud Drive folder standing for the home folder', () => {
  const { page } = loadScript();
  assert.equal(page.get('baseName')('/Users/a/Docs/Book.pages'), 'Book.pages');
  assert.equal(page.get('parent')('/Users/a/Docs/Book.pages'), '/Users/a/Docs/');
  const asHomeFolder = page.get('asHomeFolder');
  assert.equal(asHomeFolder(`${ICLOUD}/Documents/`), '/Users/a/Documents/');
  assert.equal(asHomeFolder('/Users/a/Documents/'), '/Users/a/Documents/');
  assert.equal(
    asHomeFolder(`${ICLOUD}/x/Library/Mobile Documents/com~apple~CloudDocs/y/`),
    '/Users/a/x/Library/Mobile Documents/com~apple~CloudDocs/y/',
  );
});

test('no running Pages answers not-running and asks nothing of a stopped one', () => {
  const { run, asked } = loadScript({ apps: { 'com.apple.iWork.Pages': { running: false, documents: [] } } });
  assert.deepEqual(run('/Users/a/Docs/Book.pages'), { error: 'not-running' });
  assert.deepEqual(asked, []);
  assert.deepEqual(loadScript().run('/Users/a/Docs/Book.pages'), { error: 'not-running' });
});

test('the document at the path answers its paragraphs one a line without their own breaks', () => {
  const { run } = withDocuments([
    pagesDoc({ path: null }), // never saved
    pagesDoc({ fileThrows: true }),
    pagesDoc({ path: '/Users/a/Docs/Book.pages', paragraphs: ['One\u2029', 'Two\r\n', '', 'Three\u2028\n'] }),
  ]);
  assert.deepEqual(run('/Users/a/Docs/Book.pages/'), { text: 'One\nTwo\n\nThree' });
});

test('without paragraphs the body text comes as one piece', () => {
  for (const paragraphs of [[], new Error('no paragraphs')]) {
    const { run } = withDocuments([pagesDoc({ path: '/Users/a/Docs/Book.pages', paragraphs, body: 'All of it\rin one' })]);
    assert.deepEqual(run('/Users/a/Docs/Book.pages'), { text: 'All of it\rin one' });
  }
});

test('a page-layout document answers no-body', () => {
  const { run } = withDocuments([pagesDoc({ path: '/Users/a/Flyer.pages', noBody: true })]);
  assert.deepEqual(run('/Users/a/Flyer.pages'), { error: 'no-body' });
});

test('a document open from iCloud Drive is found by name and folder', () => {
  const { run } = withDocuments([pagesDoc({ path: `${ICLOUD}/Documents/Book.pages`, paragraphs: ['Cloud'] })]);
  assert.deepEqual(run('/Users/a/Documents/Book.pages'), { text: 'Cloud' });
});

test('a document of the same name in another folder never matches', () => {
  const twoChapters = withDocuments([
    pagesDoc({ path: '/Users/a/Book1/Chapter 1.pages', paragraphs: ['One'] }),
    pagesDoc({ path: '/Users/a/Book2/Chapter 1.pages', paragraphs: ['Two'] }),
  ]);
  assert.deepEqual(twoChapters.run('/Users/a/Book3/Chapter 1.pages'), { error: 'not-open' });
  assert.deepEqual(twoChapters.run('/Users/a/Book2/Chapter 1.pages'), { text: 'Two' });
});

test('the exact path wins over a document found by name and folder', () => {
  const { run } = withDocuments([
    pagesDoc({ path: `${ICLOUD}/Documents/Book.pages`, paragraphs: ['Cloud'] }),
    pagesDoc({ path: '/Users/a/Documents/Book.pages/', paragraphs: ['Local'] }),
  ]);
  assert.deepEqual(run('/Users/a/Documents/Book.pages'), { text: 'Local' });
});

test('more than one document by name and folder is not guessed between', () => {
  const { run } = withDocuments([
    pagesDoc({ path: `${ICLOUD}/Documents/Book.pages`, paragraphs: ['First window'] }),
    pagesDoc({ path: `${ICLOUD}/Documents/Book.pages`, paragraphs: ['Second window'] }),
  ]);
  assert.deepEqual(run('/Users/a/Documents/Book.pages'), { error: 'not-open' });
});

test('each running Pages is asked in turn', () => {
  const { run, asked } = loadScript({
    apps: {
      'com.apple.Pages': { running: true, documents: [pagesDoc({ path: '/Users/a/Other.pages' })] },
      'com.apple.iWork.Pages': {
        running: true,
        documents: [pagesDoc({ path: '/Users/a/Book.pages', paragraphs: ['Old Pages'] })],
      },
    },
  });
  assert.deepEqual(run('/Users/a/Book.pages'), { text: 'Old Pages' });
  assert.deepEqual(asked, ['com.apple.Pages', 'com.apple.iWork.Pages']);
});
