'use strict';
// The linter's page rules (tools/eslint-rules/) and the load order they are
// fed (tools/page-load-order.js): a name used while a script loads must come
// from an earlier script of every load that runs it, a use inside a function
// may come from any script, and no script declares a name an earlier one has.

const { describe, it } = require('node:test');
const path = require('node:path');
const assert = require('node:assert/strict');
const { RuleTester } = require('eslint');
const pageScripts = require('../../tools/eslint-rules');
const { scriptNames, workerScripts, panelScripts } = require('../../tools/page-load-order');

RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

// Scripts sit under the folder the linter runs in, and are named relative to it.
const at = (name) => path.join(process.cwd(), name);
const script = (file, declared, more = {}) => ({ file: at(file), declared, fixed: [], assigned: [], probed: [], ...more });
// The page loads first, shared, last; the worker loads worker, then shared.
const pageLoads = {
  shell: ['__QB_SHELL__'],
  loads: [
    { name: 'the page', files: [script('web/first.js', ['early'], { assigned: ['onWindow'] }), script('web/shared.js', ['middle']), script('web/last.js', ['late'])] },
    { name: 'the worker', files: [script('web/worker.js', ['inWorker']), script('web/shared.js', ['middle'])] },
  ],
};

const tester = new RuleTester({
  languageOptions: {
    sourceType: 'script',
    globals: { early: 'readonly', onWindow: 'readonly', middle: 'readonly', late: 'readonly', inWorker: 'readonly', __QB_SHELL__: 'readonly', document: 'readonly' },
  },
  settings: { pageLoads },
});

describe('a page script uses names of later scripts only at run time', () => {
  tester.run('no-use-before-load', pageScripts.rules['no-use-before-load'], {
    valid: [
      // Names of earlier scripts, of the window they set, and of the shell.
      { filename: at('web/last.js'), code: 'const a = early(onWindow, middle, __QB_SHELL__);' },
      // Inside a function, method or instance field: runs once everything has loaded.
      { filename: at('web/first.js'), code: 'function f() { return late(); }\nconst g = () => middle;\nclass C { m() { return late; } x = late; }' },
      // Asking whether a name exists is safe at any time.
      { filename: at('web/shared.js'), code: "const has = typeof late === 'function';" },
      // Names the script declares itself, and names no page script defines.
      { filename: at('web/first.js'), code: 'const early2 = 1; early2; document.title;' },
      // A file outside every load is not checked.
      { filename: at('elsewhere.js'), code: 'late();' },
    ],
    invalid: [
      { filename: at('web/first.js'), code: 'late();', errors: [{ messageId: 'later', data: { name: 'late', load: 'the page', file: 'web/last.js' } }] },
      // A static field's value is made while the class is defined, at load.
      { filename: at('web/first.js'), code: 'class C { static x = middle; }', errors: [{ messageId: 'later' }] },
      // shared.js runs in both loads: the worker has no first.js before it.
      { filename: at('web/shared.js'), code: 'const a = early;', errors: [{ messageId: 'missing', data: { name: 'early', load: 'the worker' } }] },
      { filename: at('web/shared.js'), code: 'if (late) {}', errors: [{ messageId: 'later' }, { messageId: 'missing' }] },
    ],
  });
});

describe('a page script declares no name an earlier script defines', () => {
  tester.run('no-duplicate-global', pageScripts.rules['no-duplicate-global'], {
    valid: [
      { filename: at('web/first.js'), code: 'const late = 1;' }, // the later script is the one at fault
      { filename: at('web/last.js'), code: 'function f() { const early = 1; return early; }' },
      { filename: at('web/worker.js'), code: 'const late = 1;' },
    ],
    invalid: [
      { filename: at('web/last.js'), code: 'function early() {}', errors: [{ messageId: 'again', data: { name: 'early', file: 'web/first.js', load: 'the page' } }] },
      { filename: at('web/last.js'), code: 'let onWindow;', errors: [{ messageId: 'again' }] },
      { filename: at('web/last.js'), code: 'var __QB_SHELL__;', errors: [{ messageId: 'again', data: { name: '__QB_SHELL__', file: 'the shell', load: 'the page' } }] },
    ],
  });
});

describe('the names a page script defines', () => {
  const cases = [
    ['top-level declarations of every kind', 'function f() {}\nclass K {}\nvar v;\nlet [a, { b, c: d }, ...e] = [];\nconst { g = 1 } = {};',
      { declared: ['f', 'K', 'v', 'a', 'b', 'd', 'e', 'g'], fixed: ['K', 'g'], assigned: [], probed: [] }],
    ['nothing from inside a function or block', 'function f() { var inner; }\n{ let block; }\n(() => { const arrow = 1; })();',
      { declared: ['f'], fixed: [], assigned: [], probed: [] }],
    ['window properties set anywhere, by assignment or Object.assign', "(function () { window.a = 1; self.b = 2; Object.assign(window, { c, d: 1, ['e']: 2 }); window['f'] = 3; other.g = 4; })();",
      { declared: [], fixed: [], assigned: ['a', 'b', 'c', 'd'], probed: [] }],
    ['names asked about with typeof', "if (typeof hook === 'function') hook();\nconst t = typeof window.x;",
      { declared: ['t'], fixed: ['t'], assigned: [], probed: ['hook'] }],
  ];
  for (const [what, code, want] of cases) {
    it(what, () => assert.deepEqual(scriptNames(code), want));
  }
});

describe('the load orders come from the page itself', () => {
  it('the worker runs its own script, then the ones it imports, in order', () => {
    const scripts = workerScripts();
    assert.equal(scripts[0], 'ext/prose-worker.js');
    assert.ok(scripts.indexOf('ext/stats.js') > 0 && scripts.indexOf('ext/stats.js') < scripts.indexOf('ext/prose-analysis.js'), scripts.join(' '));
  });
  it('the panel page names its scripts relative to web/', () => {
    const scripts = panelScripts();
    assert.ok(scripts.includes('chrome-shim.js'), scripts.join(' '));
    assert.ok(scripts.indexOf('ext/stats.js') < scripts.indexOf('ext/popup.js'), scripts.join(' '));
  });
});
