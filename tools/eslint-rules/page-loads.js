'use strict';
// What the page rules know of the file being linted: where each of the page's
// loads (settings.pageLoads, made by tools/page-load-order.js) runs it, and
// which names the scripts before it have defined there.

const path = require('node:path');

// The places a file takes in the loads: [{load, index}], none when the file
// is not a page script.
function placesOf(context) {
  const loads = context.settings.pageLoads;
  if (!loads) return [];
  const file = path.resolve(context.filename);
  const places = [];
  for (const load of loads.loads) {
    const index = load.files.findIndex((f) => path.resolve(f.file) === file);
    if (index >= 0) places.push({ load, index, shell: loads.shell });
  }
  return places;
}

const definedBy = (f) => [...f.declared, ...f.assigned];

// Every name some script of any load defines.
function pageNames(context) {
  const names = new Set();
  for (const load of context.settings.pageLoads.loads) for (const f of load.files) for (const n of definedBy(f)) names.add(n);
  return names;
}

// The first script before `index` in a load that defines `name`, or null;
// the shell's own names count as defined before every script.
function earlierDefiner(place, name) {
  if (place.shell.includes(name)) return 'the shell';
  for (let i = 0; i < place.index; i++) if (definedBy(place.load.files[i]).includes(name)) return place.load.files[i].file;
  return null;
}

// The first script after the file in a load that defines `name`, or null.
function laterDefiner(place, name) {
  for (let i = place.index + 1; i < place.load.files.length; i++) if (definedBy(place.load.files[i]).includes(name)) return place.load.files[i].file;
  return null;
}

function shown(context, file) {
  return path.relative(context.cwd, file);
}

module.exports = { placesOf, pageNames, earlierDefiner, laterDefiner, shown };
