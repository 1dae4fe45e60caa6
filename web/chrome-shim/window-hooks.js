'use strict';
// The page's own window, dialogs, errors and visibility.

function shimInstallWindowHooks() {
  // The updater as News's "Update now" asks it.
  window.__quilmoUpdate = Object.freeze({
    ready: () => shimInvoke('update_ready'),
    check: () => shimInvoke('check_for_updates'),
    restart: () => shimInvoke('restart_to_update'),
  });

  window.open = (url) => {
    shimOpenAddress(url);
    return null;
  };

  // A promise of the writer's answer in the program's own dialog: every
  // caller awaits it.
  window.confirm = (text) => shimInvoke('plugin:dialog|message', {
    message: String(text), title: 'Quillbrook', kind: 'info', buttons: 'OkCancel',
  }).then((answer) => answer === 'Ok' || answer === 'OK', (e) => {
    shimLogLine('confirm: ' + shimErrorText(e));
    return false;
  });

  // The panel closes itself after a change of shape in a browser; here it is the one window.
  window.close = () => {};

  const shimPageConsoleError = console.error.bind(console);
  console.error = (...args) => {
    shimPageConsoleError(...args);
    shimLogLine('console.error: ' + shimCutLine(args.map(shimConsoleText).join(' ')));
  };

  if (typeof window.addEventListener === 'function') {
    window.addEventListener('error', (event) => shimShowError('Error: ' + (event && event.message ? event.message : 'unknown')));
    window.addEventListener('unhandledrejection', (event) => {
      const reason = event ? event.reason : undefined;
      shimShowError('Error: ' + (reason && typeof reason.message === 'string' ? reason.message : shimErrorText(reason)));
    });
  }
}

function shimFollowInterfaceMode() {
  // The writer switched between popup and sidebar in Settings: the window takes the shape now.
  shimStorageChanged.addListener((changes, areaName) => {
    if (areaName !== 'local' || !shimHas(changes, 'interfaceMode')) return;
    const mode = changes.interfaceMode.newValue;
    if (typeof mode === 'string') shimInvoke('set_interface_mode', { mode }).catch(shimShowError);
  });
}

function shimWatchVisibility() {
  // Back in view: anything missed meanwhile (a new day), and a soft sync.
  if (typeof document !== 'undefined' && typeof document.addEventListener === 'function') {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState !== 'visible') return;
      if (shimDoc) shimFireActivated();
      shimToListeners({ type: 'QUILMO_SYNC_NOW', soft: true });
    });
  }
}
