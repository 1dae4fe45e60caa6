'use strict';
// Hand-written sound-alike rules for wrong words from a to f, in
// alphabetical order of the pair. The built-in list is the three files' rules
// in order, a to f, g to p, q to z (sound-alike-rules.js joins them): the
// first rule that finds a word wins, so a narrower rule goes before a wider
// one for the same word.

const SOUND_ALIKE_RULES_A_F = [];
