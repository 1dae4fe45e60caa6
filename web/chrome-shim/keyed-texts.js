'use strict';
// Values kept by key as their JSON texts, with the keys changed since the
// changes were last taken. A storage area holds its values so: a change
// encodes only its own keys, a read decodes only the keys it asks for (a
// fresh copy each time), and the whole is never encoded again, however many
// documents' records the area holds.

function shimKeyedTexts() {
  const texts = new Map();
  const changed = new Set();
  return {
    has: (key) => texts.has(key),
    text: (key) => texts.get(key),
    keys: () => [...texts.keys()],
    // The asked keys decoded in one go as one object: those present, and for
    // the others the text `otherwise` gives (left out when undefined).
    valuesOf(keys, otherwise = () => undefined) {
      const parts = [];
      for (const key of keys) {
        const text = texts.has(key) ? texts.get(key) : otherwise(key);
        if (text !== undefined) parts.push(JSON.stringify(key) + ':' + text);
      }
      return JSON.parse('{' + parts.join(',') + '}');
    },
    // A value as it is stored already (read from the file): no change.
    keep(key, text) {
      texts.set(key, text);
    },
    put(key, text) {
      texts.set(key, text);
      changed.add(key);
    },
    drop(key) {
      texts.delete(key);
      changed.add(key);
    },
    // {set: key -> text, remove: [key]}: every change since the last take.
    takeChanges() {
      const set = Object.create(null);
      const remove = [];
      for (const key of changed) {
        if (texts.has(key)) set[key] = texts.get(key);
        else remove.push(key);
      }
      changed.clear();
      return { set, remove };
    },
    // Changes taken but not saved go with the next take.
    giveBack({ set, remove }) {
      for (const key of Object.keys(set)) changed.add(key);
      for (const key of remove) changed.add(key);
    },
    // The length of the whole as one JSON object's text.
    jsonLength() {
      let length = 2 + Math.max(0, texts.size - 1);
      for (const [key, text] of texts) length += JSON.stringify(key).length + 1 + text.length;
      return length;
    },
  };
}
