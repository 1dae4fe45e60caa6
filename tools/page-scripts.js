'use strict';
// Page scripts kept as several source files: a folder web/<name>/ holding a
// join-order.txt is served as the one script web/<name>.js, its files joined
// in the order the list gives. The build (which embeds the joined script), the
// page tests and the benchmarks all read scripts through here, so each sees
// the same script the program serves.
//
// Run as a program it writes one joined script:
//   node tools/page-scripts.js <web folder> <name>.js <output file>

const fs = require('node:fs');
const path = require('node:path');

const ORDER_FILE = 'join-order.txt';

// The source files of a joined script in their order (absolute paths), or
// null when `rel` ("ext/prose-analysis.js") is a plain file.
function joinedSources(webRoot, rel) {
  if (!rel.endsWith('.js')) return null;
  const folder = path.join(webRoot, rel.slice(0, -'.js'.length));
  let order;
  try {
    order = fs.readFileSync(path.join(folder, ORDER_FILE), 'utf8');
  } catch (e) {
    if (e.code === 'ENOENT' || e.code === 'ENOTDIR') return null;
    throw e;
  }
  // One file name a line; blank lines and lines starting with # are notes.
  const names = order.split('\n').map((line) => line.trim()).filter((line) => line !== '' && !line.startsWith('#'));
  for (const name of names) {
    if (name.includes('/') || name.includes('\\') || !name.endsWith('.js')) {
      throw new Error(`${path.join(folder, ORDER_FILE)}: "${name}" is not a script in this folder`);
    }
  }
  if (new Set(names).size !== names.length) throw new Error(`${path.join(folder, ORDER_FILE)} names a file twice`);
  return names.map((name) => path.join(folder, name));
}

// The script's text as the page gets it: a plain file as it is, a joined
// script as its sources one after another, each ending in a line break.
function pageScriptText(webRoot, rel) {
  const sources = joinedSources(webRoot, rel);
  if (sources === null) return fs.readFileSync(path.join(webRoot, rel), 'utf8');
  return sources.map((file) => {
    const text = fs.readFileSync(file, 'utf8');
    return text.endsWith('\n') ? text : text + '\n';
  }).join('');
}

function writeAtomically(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const temp = `${file}.tmp`;
  fs.writeFileSync(temp, text);
  fs.renameSync(temp, file);
}

if (require.main === module) {
  const [webRoot, rel, out] = process.argv.slice(2);
  if (!webRoot || !rel || !out) {
    console.error('usage: node tools/page-scripts.js <web folder> <name>.js <output file>');
    process.exit(2);
  }
  if (joinedSources(webRoot, rel) === null) {
    console.error(`page-scripts: ${rel} has no ${ORDER_FILE} beside it`);
    process.exit(1);
  }
  writeAtomically(out, pageScriptText(webRoot, rel));
}

module.exports = { ORDER_FILE, joinedSources, pageScriptText };
