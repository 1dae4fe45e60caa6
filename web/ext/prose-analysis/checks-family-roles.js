'use strict';
// Family roles: the words a family link is said with and the role each word
// means (mum: mother), the words of one role, and the inverse role the other
// person holds (a mother's son, daughter or child).

let FAMILY_ROLES = {
  mother: 'mother', mom: 'mother', mum: 'mother', mama: 'mother', mamma: 'mother', momma: 'mother', mommy: 'mother', mummy: 'mother', ma: 'mother',
  father: 'father', dad: 'father', daddy: 'father', papa: 'father', pa: 'father',
  sister: 'sister', brother: 'brother', wife: 'wife', husband: 'husband', son: 'son', daughter: 'daughter',
  aunt: 'aunt', uncle: 'uncle', cousin: 'cousin', niece: 'niece', nephew: 'nephew',
  stepmother: 'stepmother', stepfather: 'stepfather', stepson: 'stepson', stepdaughter: 'stepdaughter',
  grandson: 'grandson', granddaughter: 'granddaughter',
  grandmother: 'grandmother', grandma: 'grandmother', granny: 'grandmother', gran: 'grandmother',
  grandfather: 'grandfather', grandpa: 'grandfather',
};

// The inverse role by the other person's gender: [m, f, anyone].
const FAMILY_INVERSE = Object.freeze({
  mother: ['son', 'daughter', 'child'],
  father: ['son', 'daughter', 'child'],
  stepmother: ['stepson', 'stepdaughter', 'stepchild'],
  stepfather: ['stepson', 'stepdaughter', 'stepchild'],
  son: ['father', 'mother', 'parent'],
  daughter: ['father', 'mother', 'parent'],
  stepson: ['stepfather', 'stepmother', 'step-parent'],
  stepdaughter: ['stepfather', 'stepmother', 'step-parent'],
  wife: ['husband', 'wife', 'spouse'],
  husband: ['husband', 'wife', 'spouse'],
  sister: ['brother', 'sister', 'sibling'],
  brother: ['brother', 'sister', 'sibling'],
  aunt: ['nephew', 'niece', 'nibling'],
  uncle: ['nephew', 'niece', 'nibling'],
  niece: ['uncle', 'aunt', 'pibling'],
  nephew: ['uncle', 'aunt', 'pibling'],
  grandmother: ['grandson', 'granddaughter', 'grandchild'],
  grandfather: ['grandson', 'granddaughter', 'grandchild'],
  grandson: ['grandfather', 'grandmother', 'grandparent'],
  granddaughter: ['grandfather', 'grandmother', 'grandparent'],
  cousin: ['cousin', 'cousin', 'cousin'],
});

// Regular-expression characters of a word taken literally.
function familyLiteral(word) {
  return String(word).replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// The role a family word means (any case), or null.
function familyRoleOf(word) {
  const w = String(word).toLowerCase();
  return Object.hasOwn(FAMILY_ROLES, w) ? FAMILY_ROLES[w] : null;
}

// Every family word, longest first, as one alternation in small letters.
const familyWordsPattern = keptForRules(() => Object.keys(FAMILY_ROLES)
  .sort((a, b) => b.length - a.length || a.localeCompare(b)).map(familyLiteral).join('|'));

// The words of one role, longest first, each with its first letter either
// case: a pattern piece ("Mother|mother|Mum|mum…").
function familyRoleWords(role) {
  const words = Object.keys(FAMILY_ROLES).filter((w) => FAMILY_ROLES[w] === role)
    .sort((a, b) => b.length - a.length || a.localeCompare(b));
  return words.map((w) => `[${w[0].toUpperCase()}${w[0]}]${familyLiteral(w.slice(1))}`).join('|');
}

// Any "<Capitalised>’s|his|her|their|my|your <role word>", whoever's.
function familyPhrase(role) {
  const words = familyRoleWords(role);
  if (words === '') return null;
  return `(?:\\p{Lu}[\\p{L}\\p{M}'\u2019-]*['\u2019]s|[Hh]is|[Hh]er|[Tt]heir|[Mm]y|[Yy]our)\\s+(?:${words})(?![\\p{L}\\p{N}])`;
}

// The role the other person of a link holds, by that person's gender.
function familyInverse(role, gender) {
  const row = Object.hasOwn(FAMILY_INVERSE, role) ? FAMILY_INVERSE[role] : null;
  if (row === null) return null;
  return gender === 'm' ? row[0] : gender === 'f' ? row[1] : row[2];
}

// The writer's links that can be used: both names set, a known role, who ≠ of.
function familyLinksOf(links) {
  const roles = new Set(Object.values(FAMILY_ROLES));
  return (Array.isArray(links) ? links : []).filter((l) => l && typeof l.who === 'string' && l.who.trim() !== ''
    && typeof l.of === 'string' && l.of.trim() !== '' && roles.has(l.role) && l.who !== l.of);
}
