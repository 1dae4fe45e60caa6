'use strict';
// Written for this program: common French, Spanish, Italian, German and
// Latin words and the parts of phrases an English novel borrows ("au
// revoir", "bona fide", "carpe diem"). The Spell check leaves such a word
// alone when a word near it is foreign too, so a borrowed phrase is not
// flagged word by word while the same letters in English still are.

let SPELL_FOREIGN_NEAR = spellWordSet(`
  fait faire comme revoir joie vivre savoir faut toujours accompli avant garde bon bonne vivant mot mots raison être
  d’être ça va c’est n’est s’il plaît plait beaucoup bonjour bonsoir adieu enfant terrible terribles femme fatale
  homme nouveau riche déjà deja vu noblesse oblige pièce piece résistance tête tete laissez fin siècle siecle belle
  époque epoque esprit corps amour propre dieu mer ciel sacré sacre bleu quoi pourquoi peut rien jamais encore chose
  quelque coup grâce état etat nom plume guerre bête noire cherchez vie en avec sans souci tout toute monde petit
  petite grand grande chère cher chérie cherie mignon amie ami soirée soiree joli jolie alors voilà voila voici
  parbleu sacrebleu enchanté enchante pardon messieurs mesdames maman
  señora senora señorita senorita gracias por favor hola adiós adios amigo amiga mucho muchas muchos muy bueno buenos
  buenas días dias noches tardes hombre mujer niño nino niña nina vamos ándale andale claro nada todo casa dios madre
  padre hermano hermana hijo hija caballero perdón perdon verdad cómo está esta estás estas mañana manana hasta luego
  vista pronto loco loca caramba corazón corazon vida mía mia querido querida
  grazie prego ciao bella bello signore signora signorina mamma bene molto buongiorno buonasera arrivederci allora
  andiamo basta dolce far niente amore cara caro tutti tutto presto subito capisce capito scusi perché perche davvero
  certo madonna paesano
  danke bitte schön schon nein gut guten tag morgen abend nacht herr frau fräulein fraulein wunderbar gott liebe
  liebchen kinder mutter vater auf wiedersehen wie geht es ihnen sehr ach doch natürlich naturlich gemütlich
  gemutlich gesundheit jawohl achtung verboten schnell kaputt meine damen herren
  bona fide fides annum capita se vice versa ad hoc nauseam infinitum hominem carpe diem caveat emptor cetera alia
  ipso facto jure quid pro quo status sine qua terra firma incognita mea culpa magnum opus modus operandi vivendi
  persona grata prima facie post mortem ante bellum deus ex machina situ vitro vivo loco parentis memoriam toto
  absentia extremis medias res veritas vox populi tempus fugit memento mori alma mater summa cum laude magna habeas
  corpus pax rex regina dominus domine requiescat pace ave gloria excelsis agnus dei ergo sum cogito veni vidi vici
  brute errare humanum est non sequitur
`);
