'use strict';
// The grammar engine's one global object, QuillbrookGrammar: the members of
// the files before this one, put together. Each file of this folder is one
// part of the engine, kept inside its own function scope and handing its
// members on as one frozen object named engine<Part>. Members that change
// (`ready`, `failure`) are getters and stay getters here, so
// `QuillbrookGrammar.ready` is always read live.

const QuillbrookGrammar = (() => {
  const engine = {};
  // Each part with the members it makes public (all of them when not named).
  const parts = [
    [engineDataFormats],
    [engineSpellList],
    [engineText, ['tokenize']],
    [engineTagging, ['tag']],
    [engineData, ['classesOf', 'useMultiwords', 'useAvsAn', 'useSynth', 'useSynthFromDict']],
    [engineLoading, ['FILES', 'NOTICE', 'init', 'initSoon', 'load', 'ready', 'failure']],
    [engineMatching, ['readingOk', 'tokenOk', 'matches']],
    [engineOverlaps, ['overlaps']],
    [engineRun, ['run', 'check', 'disambiguate']],
  ];
  for (const [part, names] of parts) {
    for (const name of names || Object.keys(part)) {
      const descriptor = Object.getOwnPropertyDescriptor(part, name);
      if (!descriptor) throw new Error(`the grammar engine has no member "${name}"`);
      if (name in engine) throw new Error(`the grammar engine's member "${name}" is given twice`);
      Object.defineProperty(engine, name, { ...descriptor, enumerable: true });
    }
  }
  return Object.freeze(engine);
})();
