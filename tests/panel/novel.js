'use strict';
// A made-up novel for the checks' memory tests and benchmarks: paragraphs of
// narration and dialogue (double and single quotes, tags, apostrophes, titles,
// ellipses), the same text for the same number of words every time.

const NARRATION = ('the lantern swung over quiet water while Mara counted boats and listened for oars beyond the '
  + 'harbour wall she had not slept since Mr. Hale left the station and the kitchen smelled of smoke and rain '
  + 'he turned slowly toward the window and wondered whether the letter would come before morning').split(' ');
const SPEECH = [
  '\u201cWe should go before the tide turns,\u201d she said.',
  '"Don\'t wait for me," he whispered. "I\'ll find the boat."',
  '\u2018It\u2019s late,\u2019 Anna said, \u2018and the boys\u2019 lamps are out.\u2019',
  '\u201cWhy?\u201d asked Dr. Reed. \u201cWhat did J. R. say\u2026 exactly?\u201d',
];

function makeRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// About `words` words of prose in paragraphs joined by "\n", as the checks read a document.
function makeNovel(words, seed = 7) {
  const random = makeRandom(seed);
  const paragraphs = [];
  let count = 0;
  while (count < words) {
    const parts = [];
    const sentences = 2 + Math.floor(random() * 5);
    for (let s = 0; s < sentences; s++) {
      if (random() < 0.3) {
        const line = SPEECH[Math.floor(random() * SPEECH.length)];
        parts.push(line);
        count += line.split(' ').length;
        continue;
      }
      const length = 6 + Math.floor(random() * 18);
      const chosen = [];
      for (let w = 0; w < length; w++) chosen.push(NARRATION[Math.floor(random() * NARRATION.length)]);
      chosen[0] = chosen[0][0].toUpperCase() + chosen[0].slice(1);
      parts.push(chosen.join(' ') + (random() < 0.1 ? '...' : '.'));
      count += length;
    }
    paragraphs.push(parts.join(' '));
  }
  return paragraphs.join('\n');
}

// The novel with one paragraph changed: the n-th edit rewrites one word of a
// paragraph picked by n, as typing would.
function editNovel(text, n) {
  const lines = text.split('\n');
  const at = (n * 7919) % lines.length;
  lines[at] = lines[at].replace(/\b\w+\b/, `edit${n}`);
  return lines.join('\n');
}

module.exports = { makeNovel, editNovel };
