'use strict';
// The page's updater, `quilmoRules`: the site through siteRequestText, the
// local storage area, the "rules" area through the bridge, the checks'
// workers and `useProseRules`. It is frozen and cannot be replaced.

function rulesPageDeps() {
  return {
    clock: { now: () => Date.now(), setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (t) => clearTimeout(t) },
    subtle: globalThis.crypto && globalThis.crypto.subtle ? globalThis.crypto.subtle : null,
    // The settings are read when first needed: the site's helpers load after this script.
    get keys() {
      return rulesKeysFromSettings();
    },
    get site() {
      return rulesSiteFromSettings();
    },
    fetchText: (url, options) => siteRequestText(url, options),
    dataUrl: (file, params) => siteDataUrl(file, params),
    local: {
      get: (keys) => chrome.storage.local.get(keys),
      set: (items) => chrome.storage.local.set(items),
      remove: (keys) => chrome.storage.local.remove(keys),
    },
    area: {
      load: () => (typeof window.__quilmoRulesArea === 'object' ? window.__quilmoRulesArea.load() : Promise.resolve(null)),
      save: (text) => (typeof window.__quilmoRulesArea === 'object' ? window.__quilmoRulesArea.save(text) : Promise.resolve()),
    },
    makeWorker: (url) => new Worker(url),
    hasWorkers: () => typeof Worker === 'function' && !(typeof prosePool === 'object' && prosePool && prosePool.failed),
    online: () => typeof navigator === 'undefined' || navigator.onLine !== false,
    useRules: (parts, id) => {
      if (typeof useProseRules !== 'function') throw new Error('the checks take no rules from a file');
      useProseRules(parts, id);
    },
    log: (line) => {
      if (typeof window.__quilmoLog === 'function') window.__quilmoLog(line);
    },
  };
}

Object.defineProperty(window, 'quilmoRules', {
  value: Object.freeze(makeRulesUpdater(rulesPageDeps())),
  writable: false,
  configurable: false,
  enumerable: true,
});
