'use strict';
// The order in which the page's classic scripts load, and the names each one
// defines in the global scope they share. Read from the page itself: the
// panel's <script> tags in web/ext/popup.html, the scripts the checks worker
// imports (found by running web/ext/prose-worker.js with a recording
// importScripts), and the names the native shell injects before any script
// (src/platform/linux/shell_script.h). A joined folder counts as its files in
// their join order. The linter's page rules are built on this.

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const espree = require('espree');
const { parseHTML } = require('linkedom');
const { joinedSources } = require('./page-scripts');

const REPO = path.join(__dirname, '..');
const WEB_ROOT = path.join(REPO, 'web');
const PANEL_PAGE = 'ext/popup.html';
const WORKER = 'ext/prose-worker.js';
const SHELL_SCRIPT = path.join(REPO, 'src', 'platform', 'linux', 'shell_script.h');

// Script addresses of the panel page, relative to web/, in tag order.
function panelScripts() {
  const html = fs.readFileSync(path.join(WEB_ROOT, PANEL_PAGE), 'utf8');
  const { document } = parseHTML(html);
  const base = path.posix.dirname(PANEL_PAGE);
  return [...document.querySelectorAll('script[src]')].map((tag) => path.posix.normalize(path.posix.join(base, tag.getAttribute('src'))));
}

// Script addresses the worker imports, relative to web/, in the order it
// imports them. The worker's own text runs in a bare context whose
// importScripts only records; it loads nothing.
function workerScripts() {
  const imported = [];
  const context = vm.createContext({
    importScripts: (address) => { imported.push(String(address)); },
    self: { location: { search: '' } },
  });
  vm.runInContext(fs.readFileSync(path.join(WEB_ROOT, WORKER), 'utf8'), context, { filename: WORKER });
  const base = path.posix.dirname(WORKER);
  return [WORKER, ...imported.map((address) => path.posix.normalize(path.posix.join(base, address.split('?')[0])))];
}

// The globals the native shell puts on the page's window before it loads.
function shellNames() {
  const text = fs.readFileSync(SHELL_SCRIPT, 'utf8');
  const names = [...text.matchAll(/Object\.defineProperty\(window,\s*'([A-Za-z_$][\w$]*)'/g)].map((m) => m[1]);
  if (names.length === 0) throw new Error(`${SHELL_SCRIPT}: found no name the shell puts on window`);
  return names;
}

// The files behind script addresses (a joined folder's files in its order);
// addresses with no file yet (a script loaded only when it exists) are left out.
function sourceFiles(addresses) {
  const files = [];
  for (const address of addresses) {
    const joined = joinedSources(WEB_ROOT, address);
    if (joined) files.push(...joined);
    else if (fs.existsSync(path.join(WEB_ROOT, address))) files.push(path.join(WEB_ROOT, address));
  }
  return files;
}

function patternNames(node, out) {
  if (!node) return out;
  switch (node.type) {
    case 'Identifier': out.push(node.name); break;
    case 'ObjectPattern': for (const p of node.properties) patternNames(p.type === 'RestElement' ? p.argument : p.value, out); break;
    case 'ArrayPattern': for (const e of node.elements) patternNames(e, out); break;
    case 'RestElement': patternNames(node.argument, out); break;
    case 'AssignmentPattern': patternNames(node.left, out); break;
    default: break;
  }
  return out;
}

const GLOBAL_OBJECTS = ['window', 'self', 'globalThis'];
const isGlobalObject = (node) => node.type === 'Identifier' && GLOBAL_OBJECTS.includes(node.name);

// The global names an expression puts on the window: `window.X = ...` (or
// self., globalThis.) and `Object.assign(window, {X, Y: ...})`.
function windowAssigned(node) {
  if (node.type === 'AssignmentExpression' && node.operator === '=') {
    const target = node.left;
    if (target.type === 'MemberExpression' && !target.computed && isGlobalObject(target.object)) return [target.property.name];
  }
  if (node.type === 'CallExpression' && node.callee.type === 'MemberExpression' && !node.callee.computed
    && node.callee.object.type === 'Identifier' && node.callee.object.name === 'Object' && node.callee.property.name === 'assign'
    && node.arguments.length === 2 && isGlobalObject(node.arguments[0]) && node.arguments[1].type === 'ObjectExpression') {
    return node.arguments[1].properties.filter((p) => p.type === 'Property' && !p.computed && p.key.type === 'Identifier').map((p) => p.key.name);
  }
  return [];
}

// What a script puts in the global scope: the names its top-level
// declarations make (declared), and the window properties it assigns anywhere
// in its text (assigned), whether or not a function holds the assignment.
// Of the declared names, those no script may assign (const and class) are
// also listed as fixed; the names it asks `typeof` about are listed as probed
// (a script may use a name that only an optional script defines, once it has
// asked whether it exists).
function scriptNames(text) {
  const ast = espree.parse(text, { ecmaVersion: 'latest', sourceType: 'script' });
  const declared = [];
  const fixed = [];
  for (const statement of ast.body) {
    if (statement.type === 'FunctionDeclaration') declared.push(statement.id.name);
    else if (statement.type === 'ClassDeclaration') {
      declared.push(statement.id.name);
      fixed.push(statement.id.name);
    }
    else if (statement.type === 'VariableDeclaration') {
      const names = [];
      for (const d of statement.declarations) patternNames(d.id, names);
      declared.push(...names);
      if (statement.kind === 'const') fixed.push(...names);
    }
  }
  const assigned = new Set();
  const probed = new Set();
  const visit = (node) => {
    if (!node || typeof node.type !== 'string') return;
    for (const name of windowAssigned(node)) assigned.add(name);
    if (node.type === 'UnaryExpression' && node.operator === 'typeof' && node.argument.type === 'Identifier') probed.add(node.argument.name);
    for (const key of Object.keys(node)) {
      if (key === 'parent') continue;
      const value = node[key];
      if (Array.isArray(value)) value.forEach(visit);
      else if (value && typeof value === 'object') visit(value);
    }
  };
  visit(ast);
  return { declared, fixed, assigned: [...assigned], probed: [...probed] };
}

// The names the shell injects, and the page's loads: each a name and its
// files in load order, each file with the names it defines.
function pageLoads() {
  const named = (files) => files.map((file) => ({ file, ...scriptNames(fs.readFileSync(file, 'utf8')) }));
  return {
    shell: shellNames(),
    loads: [
      { name: `the panel page (web/${PANEL_PAGE})`, files: named(sourceFiles(panelScripts())) },
      { name: `the checks worker (web/${WORKER})`, files: named(sourceFiles(workerScripts())) },
    ],
  };
}

module.exports = { REPO, WEB_ROOT, pageLoads, scriptNames, panelScripts, workerScripts, shellNames };
