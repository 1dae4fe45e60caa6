'use strict';
// A worker of the probe page: it loads a second script from the page's origin
// and answers each message, so the probe sees workers start and import there.
// A message {read: path} is answered with what a synchronous read of that
// page file got: its status and length, or the name of what it threw.
/* global probeWorkerAnswer -- defined by the script imported here */
importScripts('probe-worker-part.js');

function probeWorkerRead(path) {
  const request = new XMLHttpRequest();
  try {
    request.open('GET', path, false);
    request.send();
    return { status: request.status, length: request.responseText.length };
  } catch (e) {
    return { threw: e.name };
  }
}

self.onmessage = (event) => {
  const data = event.data;
  self.postMessage(data && typeof data.read === 'string' ? probeWorkerRead(data.read) : probeWorkerAnswer(data));
};
