'use strict';
// The panel's runtime messages, and the addresses it opens.

const SHIM_OPENED_SCHEMES = ['https:', 'http:', 'mailto:'];

// The panel's runtime messages pass to its listeners: when one answers
// true, the answer is what it gives sendResponse later; else none.
function shimToListeners(message) {
  return new Promise((resolve) => {
    const returns = shimRuntime.onMessage.fire(message, { id: SHIM_RUNTIME_ID }, resolve);
    if (!returns.includes(true)) resolve(undefined);
  });
}

function shimStartFocusMode() {
  if (shimFocusOn) return;
  if (!shimDoc) {
    shimShowError('Add a project or document first.');
    return;
  }
  if (shimDoc.missing) {
    shimShowError(`Couldn\u2019t find ${shimDoc.path}.`);
    return;
  }
  shimFocusOn = true;
  shimInvoke('enter_focus').catch((e) => {
    shimFocusOn = false;
    shimShowError(e);
  });
}

async function shimHandleMessage(message) {
  const type = shimIsObject(message) ? message.type : undefined;
  if (type === 'QUILMO_TEST_REMINDER') return shimTestReminder();
  if (type === 'QUILMO_SHARE_OPEN') shimOpenAddress(message.url);
  else if (type === 'QUILMO_TOGGLE_FOCUS_MODE') shimStartFocusMode();
  return shimToListeners(message);
}

// An address on the web or to write to, with its scheme in any case, goes
// to the system's handler with the scheme lower-cased (the handler opens
// only those); any other (a file, a script, this program's own) opens nothing.
function shimOpenAddress(url) {
  const address = typeof url === 'string' ? url : String(url);
  const colon = address.indexOf(':');
  const scheme = colon < 0 ? '' : address.slice(0, colon + 1).toLowerCase();
  if (!SHIM_OPENED_SCHEMES.includes(scheme)) return;
  shimInvoke('open_external', { url: scheme + address.slice(colon + 1) }).catch(shimShowError);
}
