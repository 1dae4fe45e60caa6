/*
 * Gives the page a request channel and an event channel to the native side, held as one JavaScript
 * function expression in a raw string. A request goes out as JSON text through the web view's
 * message handler, and its answer comes back as the text of a rejection, which is unpacked into a
 * value or an error. Events run the other way: the native side calls deliver, which hands the
 * parsed payload to the handlers that listen stored in a shared map under that event's name.
 * Handlers must be registered before an event arrives, since one without listeners is dropped.
 */
#pragma once
// The page's side of the shell: injected at document start into the app's
// own page, it gives the page invoke(name, args), listen(event, handler) and
// the program's settings the page needs (addresses) on window.__QB_SHELL__.
// The script is a function expression; the shell calls it with the settings
// as a JSON object literal.

namespace qb::platform::gtk {

// For readEnvelope, '~[{"ok":[null]},[[["ok",0],5]]]', a line break and 'hello' give
// {"ok":["hello"]}: the path leads to slot 0, which must hold null, and the five units must end
// exactly at the text's end. JSON escapes line breaks inside strings, so the first raw one ends
// the head. A text that can't be read rejects the request with that text itself. In listen each
// call wraps its handler anew, so one function registered twice is called twice and removed
// separately. The early return matters on a second injection, because redefining the fixed
// property would throw.
inline constexpr const char* kShellScript = R"js(
((settings) => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.quillbrook;
  if (!channel || window.__QB_SHELL__) return;
  const listeners = new Map();

  // An envelope whose long texts (a document's parts) come after it as they
  // are, not escaped into its JSON: '~', then the JSON of [envelope with null
  // in each long text's place, [[path, length in UTF-16 units], ...]], a line
  // break, and the texts one after another (reply_envelope.h). Slicing them
  // out copies nothing.
  function readEnvelope(text) {
    if (text[0] !== '~') return JSON.parse(text);
    const headEnd = text.indexOf('\n');
    if (headEnd < 0) throw new Error('no head');
    const [envelope, places] = JSON.parse(text.slice(1, headEnd));
    let at = headEnd + 1;
    for (const [path, units] of places) {
      let node = envelope;
      for (let i = 0; i < path.length - 1; i++) node = node[path[i]];
      if (node === null || typeof node !== 'object' || node[path[path.length - 1]] !== null) throw new Error('bad path');
      node[path[path.length - 1]] = text.slice(at, at + units);
      at += units;
    }
    if (at !== text.length) throw new Error('bad length');
    return envelope;
  }

  function invoke(name, args) {
    let message;
    try {
      message = JSON.stringify({ name: String(name), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    // The native side answers every request with the text of one envelope,
    // {"ok": value} or {"err": text}, carried as the message of the promise's
    // rejection (its one channel that is plain text). Anything else is the web
    // view's own failure.
    const settle = (text) => {
      let envelope;
      try { envelope = readEnvelope(text); } catch (e) { throw String(text); }
      if (envelope === null || typeof envelope !== 'object') throw String(text);
      if (Object.prototype.hasOwnProperty.call(envelope, 'err')) throw envelope.err;
      if (Object.prototype.hasOwnProperty.call(envelope, 'ok')) return envelope.ok;
      throw String(text);
    };
    return channel.postMessage(message).then(
      () => { throw 'Quillbrook gave no answer'; },
      (error) => settle(error && typeof error.message === 'string' ? error.message : String(error)));
  }

  function listen(event, handler) {
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Set()));
    const entry = (message) => handler(message);
    set.add(entry);
    return Promise.resolve(() => { set.delete(entry); });
  }

  function deliver(event, payloadText) {
    const set = listeners.get(event);
    if (!set) return;
    const payload = JSON.parse(payloadText);
    for (const handler of [...set]) {
      try { handler({ event, payload }); } catch (error) { console.error(error); }
    }
  }

  Object.defineProperty(window, '__QB_SHELL__', {
    value: Object.freeze({ invoke, listen, deliver, settings: Object.freeze(settings) }),
    enumerable: false, configurable: false, writable: false,
  });
})
)js";

}  // namespace qb::platform::gtk
