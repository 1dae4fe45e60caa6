'use strict';
// Chooses the Synonyms panel's blocklist from the profanity list: the words
// a result must never show.

// entries: the list as tools/prose-data/profanity.js reads it; notBlocked:
// the ordinary words it carries only as disguised spellings.
// Kept: every one-word entry rated strong or severe (a mean rating that rounds
// to 2 or 3), and every racial or ethnic slur whatever its rating. Phrases
// are left out: a result is always one word.
function chooseBlocklist(entries, notBlocked) {
  const kept = new Set();
  for (const { text, categories, severity } of entries) {
    const word = text.trim();
    if (!word || /\s/.test(word) || notBlocked.has(word)) continue;
    if (Math.round(severity) >= 2 || categories.includes('racial / ethnic slurs')) kept.add(word);
  }
  return [...kept].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

module.exports = { chooseBlocklist };
