'use strict';
// Paragraph codes: the 32-bit FNV-1a hash of a string's UTF-16 code units in
// base 36 (the panel's text hash). They recognise a paragraph again (duplicate
// paragraphs, scene fingerprints, ignores kept by place) without keeping its words.

function paragraphCode(s) {
  return textHash(s);
}
