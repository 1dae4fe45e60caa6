'use strict';
// An in-memory stand-in for the bridge's chrome.storage.local, for tests:
// values cross it as JSON copies, every call takes a trailing callback and
// returns a promise, each set is logged, and reads can be held back and let
// go one by one in any order.

function fakeStorage(initial = {}) {
  const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));
  const data = copy(initial);
  const writes = []; // every key written, in order: {key, value}
  const held = []; // reads held back: {keys, release()}
  let holding = false;

  function read(keys) {
    const out = {};
    let names;
    if (keys === null || keys === undefined) names = Object.keys(data);
    else if (typeof keys === 'string') names = [keys];
    else if (Array.isArray(keys)) names = keys;
    else names = Object.keys(keys);
    for (const k of names) {
      if (Object.hasOwn(data, k)) out[k] = copy(data[k]);
      else if (keys && typeof keys === 'object' && !Array.isArray(keys)) out[k] = keys[k];
    }
    return out;
  }

  function answer(value, cb) {
    if (typeof cb === 'function') setTimeout(() => cb(value), 0);
    return Promise.resolve(value);
  }

  const local = {
    get(keys, cb) {
      if (typeof keys === 'function') return local.get(null, keys);
      const value = read(keys);
      if (!holding) return answer(value, cb);
      return new Promise((resolve) => {
        held.push({
          keys,
          release() {
            held.splice(held.indexOf(this), 1);
            if (typeof cb === 'function') cb(value);
            resolve(value);
          },
        });
      });
    },
    set(items, cb) {
      for (const [key, value] of Object.entries(items)) {
        data[key] = copy(value);
        writes.push({ key, value: copy(value) });
      }
      return answer(undefined, cb);
    },
    remove(keys, cb) {
      for (const key of [].concat(keys)) delete data[key];
      return answer(undefined, cb);
    },
  };

  return {
    chrome: { storage: { local } },
    data,
    writes,
    held,
    holdReads() { holding = true; },
    // Lets go the held read asking for `key`.
    release(key) {
      const read = held.find((r) => [].concat(r.keys).includes(key));
      if (!read) throw new Error(`no read of ${key} is held`);
      read.release();
    },
  };
}

// Lets every promise already settled run its reactions.
function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

module.exports = { fakeStorage, settle };
