'use strict';
// Loaded by the probe's worker through importScripts.
function probeWorkerAnswer(data) {
  return `pong ${data}`;
}
