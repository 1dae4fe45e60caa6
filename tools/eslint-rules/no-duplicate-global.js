'use strict';
// The page's scripts share one global scope: a top-level name declared again
// by a later script either stops that script (const, let, class: "already
// declared") or silently replaces the earlier one (function, var). Flags a
// top-level declaration whose name a script loaded before it already defines.

const { placesOf, earlierDefiner, shown } = require('./page-loads');

module.exports = {
  meta: {
    type: 'problem',
    docs: { description: 'disallow declaring a global name an earlier page script already defines' },
    schema: [],
    messages: {
      again: "'{{name}}' is already defined by {{file}}, which {{load}} loads before this script; the page's scripts share one global scope.",
    },
  },
  create(context) {
    const places = placesOf(context);
    if (places.length === 0) return {};
    return {
      'Program:exit'(program) {
        const globalScope = context.sourceCode.getScope(program);
        for (const variable of globalScope.variables) {
          if (variable.defs.length === 0) continue;
          for (const place of places) {
            const earlier = earlierDefiner(place, variable.name);
            if (!earlier) continue;
            context.report({
              node: variable.defs[0].name,
              messageId: 'again',
              data: { name: variable.name, file: earlier === 'the shell' ? earlier : shown(context, earlier), load: place.load.name },
            });
          }
        }
      },
    };
  },
};
