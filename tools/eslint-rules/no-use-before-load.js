'use strict';
// A page script may use, while it loads, only the names that the scripts
// loaded before it (or the shell) have defined; inside a function, which runs
// later, any page script's name may be used. Flags a load-time use of a name
// that in some load (the panel page, the checks worker) only a later script,
// or no script before this one, defines.

const { placesOf, pageNames, earlierDefiner, laterDefiner, shown } = require('./page-loads');

// Whether a reference runs while its script loads: no function (nor a class
// field's value, made when an object is) lies between it and the top level.
function runsAtLoad(reference) {
  for (let scope = reference.from; scope; scope = scope.upper) {
    if (scope.type === 'function') return false;
    if (scope.type === 'class-field-initializer' && !scope.block.parent.static) return false;
  }
  return true;
}

// `typeof name` asks whether the name exists yet, which is safe at any time.
function isTypeofProbe(reference) {
  const parent = reference.identifier.parent;
  return parent && parent.type === 'UnaryExpression' && parent.operator === 'typeof';
}

module.exports = {
  meta: {
    type: 'problem',
    docs: { description: 'disallow using, while a page script loads, a name that only a later page script defines' },
    schema: [],
    messages: {
      later: "'{{name}}' is used while this script loads, but in {{load}} it is defined only later, by {{file}}.",
      missing: "'{{name}}' is used while this script loads, but in {{load}} no script before this one defines it.",
    },
  },
  create(context) {
    const places = placesOf(context);
    if (places.length === 0) return {};
    const names = pageNames(context);
    return {
      'Program:exit'(program) {
        const globalScope = context.sourceCode.getScope(program);
        for (const variable of globalScope.variables) {
          // Names this file declares itself are its own business.
          if (variable.defs.length > 0 || !names.has(variable.name)) continue;
          for (const reference of variable.references) {
            if (!runsAtLoad(reference) || isTypeofProbe(reference)) continue;
            for (const place of places) {
              if (earlierDefiner(place, variable.name)) continue;
              const later = laterDefiner(place, variable.name);
              context.report({
                node: reference.identifier,
                messageId: later ? 'later' : 'missing',
                data: { name: variable.name, load: place.load.name, file: later && shown(context, later) },
              });
            }
          }
        }
      },
    };
  },
};
