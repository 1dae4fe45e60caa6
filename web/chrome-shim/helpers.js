'use strict';
// Small helpers every part of the bridge uses.

const shimHas = (object, key) => Object.prototype.hasOwnProperty.call(object, key);
const shimIsObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const shimIsNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const shimLater = (fn, ...args) => setTimeout(() => fn(...args), 0);
// Storage maps have no prototype, so no key ("__proto__" included) is special.
const shimEmptyMap = () => Object.create(null);

function shimErrorText(error) {
  if (typeof error === 'string') return error;
  if (error && typeof error.message === 'string') return error.message;
  return String(error);
}

// The bar's line for a failed save. The program's own save errors already
// say "Couldn't save <file>: <why>": they keep their file and reason under
// the bar's own typography; any other reason gets the bar's prefix. Either
// way the line says it once.
function shimSaveFailureText(error) {
  const text = shimErrorText(error);
  const native = /^Couldn['’]t save (.+)$/s.exec(text);
  return native ? `Couldn’t save ${native[1]}` : `Couldn’t save: ${text}`;
}

// Chrome's two styles at once: the trailing callback gets the answer (or
// nothing on failure) on a later turn, and the promise is returned.
function shimReply(promise, callback) {
  if (typeof callback === 'function') promise.then((v) => shimLater(callback, v), () => shimLater(callback));
  return promise;
}

// Calls into the panel's own scripts never break the bridge's handling.
function shimCallPanel(fn) {
  try {
    const result = fn();
    if (result && typeof result.catch === 'function') result.catch((e) => console.error(e));
  } catch (e) {
    console.error(e);
  }
}
