'use strict';
// The two novels the checks are judged on, as manuscripts, each with the book
// settings a writer would give it (the year the story is set in), and the
// checks that find things on their own (every check with a locator but those
// that need a setting these books do not have: the readers' age).

const { novels, mobyDick, asManuscript } = require('./prose-source.js');
const { BOOK_OPTIONS } = require('../tests/panel/judged-set.js');

const BOOKS = Object.freeze({
  emma: { title: 'Emma', opts: BOOK_OPTIONS.emma, text: () => asManuscript(novels()[0]) },
  moby: { title: 'Moby-Dick', opts: BOOK_OPTIONS.moby, text: () => asManuscript(mobyDick()) },
});

const NOT_JUDGED = Object.freeze(['olderWords']);

// The checks with a locator in a loaded page, in registry order.
function builtChecks(page) {
  const code = page.get('PROSE_CHECK_CODE');
  return page.get('proseChecks')().map((c) => c.id)
    .filter((id) => code[id] && code[id][0] && typeof page.context[code[id][0]] === 'function')
    .filter((id) => !NOT_JUDGED.includes(id));
}

module.exports = { BOOKS, builtChecks };
