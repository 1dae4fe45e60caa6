'use strict';
// Benchmark of requests to LibreOffice Writer over the accessibility bus: the
// program's own GDBus client against libatspi, per request, in the same run
// on the same document (bench/tools/atspi_calls.py runs both under Xvfb).
// Ours should be no slower a request.
// Run: node bench/atspi-calls.js [build folder, default build]

const path = require('node:path');
const { execFileSync } = require('node:child_process');

const RUNS = 300;

function main() {
  const build = path.resolve(process.argv[2] || 'build');
  const probe = path.join(build, 'tests', 'gui', 'qb_atspi_probe');
  const script = path.join(__dirname, 'tools', 'atspi_calls.py');
  const result = JSON.parse(execFileSync('/usr/bin/python3', [script, probe, String(RUNS)], { encoding: 'utf8' }));
  for (const kind of ['text', 'extents', 'children']) {
    const ours = result.ours[kind];
    const theirs = result.libatspi[kind];
    console.log(`${kind}: ours ${ours.toFixed(3)} ms a request, libatspi ${theirs.toFixed(3)} ms `
      + `(${(ours / theirs).toFixed(2)}x; ${result.runs} requests each)`);
  }
}

main();
