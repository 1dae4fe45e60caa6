'use strict';
// Native commands and events: the shell's invoke and listen, the only two
// things the bridge uses of the shell.

// A path the native side refused as untracked (as right after it followed a
// moved document) reads to the panel as a document its editor has not open.
function notTrackedAsNotOpen(name, answer) {
  if (answer === 'not-tracked') return 'not-open';
  if (answer !== null && typeof answer === 'object' && answer.error === 'not-tracked') {
    return { ...answer, error: 'not-open' };
  }
  if (name === 'word_script' && typeof answer === 'string' && answer.includes('not-tracked')) {
    let parsed;
    try {
      parsed = JSON.parse(answer);
    } catch {
      return answer;
    }
    if (parsed !== null && typeof parsed === 'object' && parsed.error === 'not-tracked') {
      return JSON.stringify({ ...parsed, error: 'not-open' });
    }
  }
  return answer;
}

const shimShell = window.__QB_SHELL__;
const shimShellInvoke = shimShell ? shimShell.invoke : () => Promise.reject('Quillbrook’s native side is not there');
const shimShellListen = shimShell ? shimShell.listen : () => Promise.resolve(() => {});

function shimInvoke(name, args) {
  return new Promise((resolve) => resolve(shimShellInvoke(name, args)))
    .then((answer) => notTrackedAsNotOpen(name, answer));
}

function shimListen(event, handler) {
  return shimShellListen(event, (message) => handler(message ? message.payload : undefined));
}
