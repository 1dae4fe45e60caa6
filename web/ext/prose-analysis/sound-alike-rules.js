'use strict';
// The built-in hand-written sound-alike rules: the three rules files in
// order, a to f, g to p, q to z. The first rule that finds a word wins. A
// rules file puts its own list in place of this one as a whole.

let SOUND_ALIKE_RULES = [...SOUND_ALIKE_RULES_A_F, ...SOUND_ALIKE_RULES_G_P, ...SOUND_ALIKE_RULES_Q_Z];
