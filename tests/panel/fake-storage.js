'use strict';
// An in-memory stand-in for the bridge's chrome.storage.local, for tests:
// values cross it as JSON copies, every call takes a trailing callback and
// returns a promise, each set is logged, reads can be held back and let go
// one by one in any order, and, as in the bridge, listeners hear each write's
// changed keys (old and new values) on a later turn.

function fakeStorage(initial = {}) {
  const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));
  const data = copy(initial);
  const writes = []; // every key written, in order: {key, value}
  const held = []; // reads held back: {keys, release()}
  let holding = false;
  const listeners = [];

  // Only keys whose JSON text changed are reported, as the bridge does.
  function report(changes) {
    if (Object.keys(changes).length === 0) return;
    setImmediate(() => {
      for (const listener of [...listeners]) listener(copy(changes), 'local');
    });
  }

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
      const changes = {};
      for (const [key, value] of Object.entries(items)) {
        if (value === undefined) continue;
        const had = Object.hasOwn(data, key);
        if (!had || JSON.stringify(data[key]) !== JSON.stringify(value)) {
          changes[key] = had ? { oldValue: copy(data[key]), newValue: copy(value) } : { newValue: copy(value) };
        }
        data[key] = copy(value);
        writes.push({ key, value: copy(value) });
      }
      report(changes);
      return answer(undefined, cb);
    },
    remove(keys, cb) {
      const changes = {};
      for (const key of [].concat(keys)) {
        if (Object.hasOwn(data, key)) changes[key] = { oldValue: copy(data[key]) };
        delete data[key];
      }
      report(changes);
      return answer(undefined, cb);
    },
  };
  const onChanged = {
    addListener(fn) { listeners.push(fn); },
    removeListener(fn) {
      const at = listeners.indexOf(fn);
      if (at >= 0) listeners.splice(at, 1);
    },
  };

  return {
    chrome: { storage: { local, onChanged } },
    data,
    writes,
    held,
    holdReads() { holding = true; },
    // Lets every held read go, and reads answer at once again.
    stopHolding() {
      holding = false;
      while (held.length > 0) held[0].release();
    },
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
