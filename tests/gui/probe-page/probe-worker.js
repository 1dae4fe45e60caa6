'use strict';
// A worker of the probe page: it loads a second script from the page's origin
// and answers each message, so the probe sees workers start and import there.
/* global probeWorkerAnswer -- defined by the script imported here */
importScripts('probe-worker-part.js');
self.onmessage = (event) => self.postMessage(probeWorkerAnswer(event.data));
