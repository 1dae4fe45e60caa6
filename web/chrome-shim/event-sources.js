'use strict';
// The extension interface's event objects (addListener, removeListener, ...).

function shimEventSource() {
  const listeners = [];
  const source = {
    lastReturns: [],
    addListener(fn) {
      if (typeof fn === 'function' && !listeners.includes(fn)) listeners.push(fn);
    },
    removeListener(fn) {
      const at = listeners.indexOf(fn);
      if (at >= 0) listeners.splice(at, 1);
    },
    hasListener: (fn) => listeners.includes(fn),
    fire(...args) {
      source.lastReturns = [];
      for (const fn of listeners.slice()) {
        try {
          source.lastReturns.push(fn(...args));
        } catch (e) {
          console.error(e);
        }
      }
      return source.lastReturns;
    },
  };
  return source;
}
