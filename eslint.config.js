'use strict';
// The JavaScript linter's settings (`make lint`). The page's scripts are
// classic scripts sharing one global scope in the order the page loads them:
// each is linted knowing the names every page script defines (so a name no
// script defines is an error) and, through the page-scripts rules, where it
// stands in the load order (so a name used while it loads must come from an
// earlier script). Node's scripts (tools, tests, benchmarks) get Node's names.

const path = require('node:path');
const js = require('@eslint/js');
const globals = require('globals');
const pageScripts = require('./tools/eslint-rules');
const { pageLoads } = require('./tools/page-load-order');

const loads = pageLoads();
const relative = (file) => path.relative(__dirname, file);

// Every name any page script defines, writable unless a const or class makes it.
const pageGlobals = {};
for (const load of loads.loads) {
  for (const f of load.files) {
    for (const name of [...f.declared, ...f.assigned]) if (!(name in globals.browser)) pageGlobals[name] ??= 'writable';
    for (const name of f.fixed) pageGlobals[name] = 'readonly';
  }
}
for (const name of loads.shell) pageGlobals[name] = 'readonly';
// Hooks of scripts the page may not have: used only where a script has asked
// `typeof name` first, so they are globals only no script defines.
for (const load of loads.loads) for (const f of load.files) for (const name of f.probed) pageGlobals[name] ??= 'writable';

// A page script's globals: the runtime's own, and the page's names less those
// it declares itself.
function pageScriptGlobals(file, runtime) {
  const own = new Set(loads.loads.flatMap((load) => load.files.filter((f) => f.file === file).flatMap((f) => f.declared)));
  const names = { ...runtime };
  for (const [name, kind] of Object.entries(pageGlobals)) if (!own.has(name)) names[name] = kind;
  return names;
}

const pageFiles = new Map(); // file -> runtime globals (the worker's, the page's or both)
for (const load of loads.loads) {
  const runtime = load.files[0].file.endsWith('prose-worker.js') ? globals.worker : globals.browser;
  for (const f of load.files) pageFiles.set(f.file, { ...pageFiles.get(f.file), ...runtime });
}

const OTHER_PAGE_SCRIPTS = ['tests/gui/probe-page/**/*.js', 'tests/panel/fixtures/docx-reference.js'];

const shared = {
  rules: {
    eqeqeq: ['error', 'always', { null: 'ignore' }],
    // `!!x` is the code's one way of saying "as a boolean"; `+x` and `'' + x` hide conversions.
    'no-implicit-coercion': ['error', { allow: ['!!'] }],
    'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
  },
};

module.exports = [
  {
    ignores: [
      'node_modules/', 'build/',
      // Generated from data/sources/ and pinned packages by tools/make-prose-data.js.
      'web/ext/prose-data-en.js',
    ],
  },
  js.configs.recommended,
  shared,
  {
    files: ['**/*.js'],
    ignores: ['web/**', ...OTHER_PAGE_SCRIPTS],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'commonjs', globals: { ...globals.node } },
  },
  {
    // Scripts that tests load into a page beside the page's own.
    files: OTHER_PAGE_SCRIPTS,
    languageOptions: { ecmaVersion: 'latest', sourceType: 'script', globals: { ...globals.browser, ...globals.worker, ...pageGlobals } },
    rules: { 'no-unused-vars': ['error', { vars: 'local', caughtErrors: 'none' }] },
  },
  {
    files: ['web/**/*.js'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'script' },
    plugins: { 'page-scripts': pageScripts },
    settings: { pageLoads: loads },
    rules: {
      'page-scripts/no-use-before-load': 'error',
      'page-scripts/no-duplicate-global': 'error',
      // A page script's top-level names are used by the scripts after it.
      'no-unused-vars': ['error', { vars: 'local', args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
      // Names defined again are reported with their first definer by page-scripts/no-duplicate-global.
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  // Globals merge across matching entries, so each page script gets its own
  // in one entry, and any other file under web/ the page's whole set.
  ...[...pageFiles].map(([file, runtime]) => ({
    files: [relative(file)],
    languageOptions: { globals: pageScriptGlobals(file, runtime) },
  })),
  {
    files: ['web/**/*.js'],
    ignores: [...pageFiles.keys()].map(relative),
    languageOptions: { globals: { ...globals.browser, ...pageGlobals } },
  },
  {
    // Page tests hand functions to the browser to run in the page.
    files: ['tests/browser/**/*.js'],
    languageOptions: { globals: { ...globals.browser, ...pageGlobals } },
  },
  {
    // Benchmarks hand functions to the page's engines to run among its scripts.
    files: ['bench/**/*.js'],
    languageOptions: { globals: { window: 'readonly', ...pageGlobals } },
  },
];
