'use strict';
// What the desktop has no use for: one object that stands in for all of it.

// Stands in for everything the desktop has no use for: any property is
// itself again, it is never taken for a promise, and a call answers nothing.
const shimIgnore = () => {};
const shimDoNothing = new Proxy(() => {}, {
  get(target, prop) {
    if (prop === 'then' || typeof prop === 'symbol') return undefined;
    return prop === 'addListener' ? shimIgnore : shimDoNothing;
  },
  apply(target, thisArg, args) {
    const callback = args.find((a) => typeof a === 'function');
    if (callback) shimLater(() => callback());
    return Promise.resolve(undefined);
  },
});

function shimWithFallback(members) {
  return new Proxy(members, { get: (target, prop) => (prop in target ? target[prop] : shimDoNothing[prop]) });
}
