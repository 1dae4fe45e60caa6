'use strict';
// The browser-extension interface the panel is written against, put on the
// page as window.chrome.

const SHIM_RUNTIME_ID = 'quillbrook-desktop';

const shimRuntime = shimWithFallback({
  id: SHIM_RUNTIME_ID,
  lastError: undefined,
  getURL: (path) => path,
  getManifest: () => ({ version: 'desktop' }),
  onMessage: shimEventSource(),
  onInstalled: shimEventSource(),
  onStartup: shimEventSource(),
  // The panel's messages to its background script.
  sendMessage: (message, callback) => shimReply(shimHandleMessage(message), callback),
});

function shimInstallExtensionApi() {
  window.__quilmoDesktop = true;
  window.chrome = shimWithFallback({
    storage: shimWithFallback({ local: shimAreaApi(shimLocal), sync: shimAreaApi(shimSync), onChanged: shimStorageChanged }),
    tabs: shimTabs,
    scripting: shimWithFallback({
      executeScript: (injection, callback) => shimReply(shimExecuteScript(injection), callback),
      insertCSS: shimDoNothing,
      removeCSS: shimDoNothing,
    }),
    runtime: shimRuntime,
    identity: shimWithFallback({ getAuthToken: (details, callback) => shimReply(Promise.resolve(undefined), callback) }),
    alarms: shimAlarmsApi,
  });
}
