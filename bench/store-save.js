'use strict';
// Times the page's part in storing a count when the panel's store holds
// 10,000 documents' records (about 50 MB, as a restored backup leaves it,
// bench/restored-store.js), in Node and in the web view's own engine
// (Debian's jsc): the area kept as one object and sent whole at every save,
// as the bridge first did (kept here as the anchor), beside the area kept as
// each key's stored text (chrome-shim/keyed-texts.js), where a save encodes
// and sends only the record that changed. Also the load at start (the whole
// text parsed, or each value's text cut out of it) and, from jsc, the engine's
// peak memory with each form. The native half is bench/store_save.cpp; the
// real program with such a store is in bench/program-save.js.
// Run: node bench/store-save.js

const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { restoredStore, storedArea, recordKey } = require('./restored-store.js');

const DOCUMENTS = 10_000;
const RUNS = 9;
const SCRIPTS = ['chrome-shim/keyed-texts.js'];

// Runs in either engine, in one of the two forms ("whole" or "keyed"):
// loads the area, then stores RUNS counts of one document's record as the
// bridge's set does (the value encoded, compared with the stored one, the
// change noted) and builds the request the shell sends for the save.
function timeSaves(form, text, membersJson, key, runs, now) {
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const out = { form };
  let t = now();
  let data = null;
  let store = null;
  if (form === 'whole') {
    data = JSON.parse(text);
  } else {
    store = shimKeyedTexts();
    for (const [k, from, to] of JSON.parse(membersJson)) store.keep(k, text.slice(from, to));
  }
  out.loadMs = now() - t;
  const saves = [];
  let bytesSent = 0;
  for (let run = 0; run < runs; run++) {
    const record = form === 'whole' ? JSON.parse(JSON.stringify(data[key])) : store.valuesOf([key])[key];
    record.history['2027-03-30'] = 9000 + run;
    t = now();
    const value = JSON.stringify(record);
    let request;
    if (form === 'whole') {
      if (JSON.stringify(data[key]) !== value) data[key] = JSON.parse(value);
      request = JSON.stringify({ name: 'ext_storage_save', args: { area: 'local', json: JSON.stringify(data) } });
    } else {
      if (store.text(key) !== value) {
        JSON.parse(store.text(key)); // the change event's old value
        store.put(key, value);
      }
      request = JSON.stringify({ name: 'ext_storage_update', args: { area: 'local', ...store.takeChanges() } });
    }
    saves.push(now() - t);
    bytesSent = request.length;
  }
  out.saveMs = median(saves);
  out.requestBytes = bytesSent;
  return out;
}

function line(engine, r) {
  const peak = r.peakKiB ? `, peak memory ${(r.peakKiB / 1024).toFixed(0)} MB` : '';
  return `${engine} ${r.form === 'whole' ? 'whole area (before)' : 'keyed texts (now) '}: load ${r.loadMs.toFixed(0)} ms, `
    + `a count's save ${r.saveMs.toFixed(1)} ms (median of ${RUNS}), request ${(r.requestBytes / 1e6).toFixed(2)} MB${peak}`;
}

function main() {
  const store = restoredStore(DOCUMENTS);
  const { text, members } = storedArea(store);
  const key = recordKey(Math.floor(DOCUMENTS / 2));
  console.log(`store: ${DOCUMENTS.toLocaleString('en')} records, ${(text.length / 1e6).toFixed(1)} MB`);
  const args = (form) => [form, text, JSON.stringify(members), key, RUNS];
  for (const form of ['whole', 'keyed']) console.log(line('node', runInNode(SCRIPTS, timeSaves, args(form))));
  if (!jscInstalled()) {
    console.log('jsc: not installed (make bench installs it)');
    return;
  }
  for (const form of ['whole', 'keyed']) console.log(line('jsc ', runInJsc(SCRIPTS, timeSaves, args(form))));
}

main();
