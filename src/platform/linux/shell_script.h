#pragma once
// The page's side of the shell: injected at document start into the app's
// own page, it gives the page invoke(name, args), listen(event, handler) and
// the program's settings the page needs (addresses) on window.__QB_SHELL__.
// The script is a function expression; the shell calls it with the settings
// as a JSON object literal.

namespace qb::platform::gtk {

inline constexpr const char* kShellScript = R"js(
((settings) => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.quillbrook;
  if (!channel || window.__QB_SHELL__) return;
  const listeners = new Map();

  function invoke(name, args) {
    let message;
    try {
      message = JSON.stringify({ name: String(name), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    return channel.postMessage(message).then((text) => {
      const envelope = JSON.parse(text);
      if (Object.prototype.hasOwnProperty.call(envelope, 'err')) throw envelope.err;
      return envelope.ok;
    }, (error) => { throw String((error && error.message) || error); });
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
