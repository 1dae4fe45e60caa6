'use strict';
// The grammar engine's one global object, QuillbrookGrammar: the members of
// the files before this one, put together. Each file of this folder is one
// part of the engine, kept inside its own function scope and handing its
// members on as one frozen object named engine<Part>.

const QuillbrookGrammar = Object.freeze({
  ...engineDataFormats,
  ...engineSpellList,
});
