'use strict';
// Hand-written sound-alike rules for wrong words from q to z, in
// alphabetical order of the pair. The built-in list is the three files' rules
// in order, a to f, g to p, q to z (sound-alike-rules.js joins them): the
// first rule that finds a word wins, so a narrower rule goes before a wider
// one for the same word.
//
// Each rule names a context in which only one word of the pair can be meant.
// The commonest slips (their and there, then and than, your and you're) are
// words that are right almost everywhere, so their rules keep to the words
// around them that only one of the pair can stand beside ("their is", "more
// then ever", "your a fool") and leave gerunds ("their going home was
// sudden", "your not coming") and older English alone.

const SA_QZ_SUBJECT = String.raw`i|he|she|we|they|you`;
const SA_QZ_OBJECT = 'him|her|them|me|us|you|it';
const SA_QZ_POSSESSIVE = 'my|his|her|their|our|your|its|the';
const SA_QZ_MODAL = String.raw`to|will|would|shall|should|could|can|cannot|can['\u2019]t|couldn['\u2019]t|must|might|may|did|didn['\u2019]t|do|don['\u2019]t|does|doesn['\u2019]t|won['\u2019]t|wouldn['\u2019]t|never|i['\u2019]ll|we['\u2019]ll|you['\u2019]ll`;
const SA_QZ_END = String.raw`(?=\s*[.,;:!?\u201d"]|\s*$)`;
// Kin and things a person owns: what only "their", "your" stand before.
const SA_QZ_OWN = 'own|parents|mother|father|mothers|fathers|children|eyes|hands|heads|faces|names|friends|lives|wives|husbands|daughters|sons|sister|sisters|brother|brothers|car|house';

const SOUND_ALIKE_RULES_Q_Z = [
  // quiet / quite: keeping quiet; quite sure.
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { quite: 'quiet' }), notAfter: saOnlyAfter(String.raw`be|keep|kept|keeps|stay|stayed|very|so|too|peace\s+and|fell|grew|went|remained|all\s+was|be\s+very`) },
  saRule(String.raw`\bW\s+(?:sure|certain|true|different|clear|likely|unlike|understand|alone|ready|finished|done)\b`, { quiet: 'quite' }),
  // rack / wrack: racking one's brains.
  saRule(String.raw`\bW\s+(?:${SA_QZ_POSSESSIVE})\s+brains?\b`, { wrack: 'rack', wracked: 'racked', wracking: 'racking', wracks: 'racks' }),
  // racking / wrecking: nerve-racking.
  saRule(String.raw`\bnerve[-\u2010\u2011\s]W\b`, { wrecking: 'racking' }),
  // rain / reign / rein: a reign of terror, free rein, reining in, taking the reins; rain falling.
  { ...saRule(String.raw`\bW\s+of\s+terror\b`, { rain: 'reign', rein: 'reign' }) },
  { ...saRule(String.raw`\bW\b`, { rain: 'rein', reign: 'rein', reins: 'rein', reigns: 'rein' }), notAfter: saOnlyAfter('free|full') },
  saRule(String.raw`\bW\s+(?:him|her|them|it|himself|herself|themselves|myself|yourself|things)\s+in\b`, { rain: 'rein', reign: 'rein', rained: 'reined', reigned: 'reined', raining: 'reining', reigning: 'reining' }),
  saRule(String.raw`\bW\s+in\s+(?:(?:${SA_QZ_POSSESSIVE})\s+)?(?:horse|horses|mount|spending|costs|temper|emotions|anger|impulses|feelings|tongue|enthusiasm|excitement)\b`, { rain: 'rein', reign: 'rein', rained: 'reined', reigned: 'reined', raining: 'reining', reigning: 'reining', rains: 'reins', reigns: 'reins' }),
  { ...saRule(String.raw`\bW\b(?!\s+of\s+(?:the\s+)?(?:king|queen|emperor))`, { rains: 'reins', reigns: 'reins' }), notAfter: saOnlyAfter(String.raw`(?:took|take|takes|taking|taken|hold|held|holding|hand|handed|handing|drew|draw|pulled|grabbed|seized|gathered|dropped|slackened|tightened|shook)\s+(?:the|his|her|their|up\s+the)`) },
  saRule(String.raw`\bW\s+(?:fell|poured|pelted|lashed|drummed|beat|came\s+down|had\s+stopped|stopped)\b`, { reign: 'rain', rein: 'rain' }),
  { ...saRule(String.raw`\bW\b`, { reign: 'rain' }), notAfter: saOnlyAfter('heavy|pouring|driving|torrential|drizzling') },
  saRule(String.raw`\bW\s+supreme\b`, { rained: 'reigned', rains: 'reigns', raining: 'reigning', rain: 'reign' }),
  saRule(String.raw`\bW\s+(?:champion|champions|monarch|king|queen|world\s+champion)\b`, { raining: 'reigning' }),
  saRule(String.raw`\bW\s+(?:cats\s+and\s+dogs|heavily|buckets)\b`, { reigning: 'raining', reigned: 'rained', reigns: 'rains', reign: 'rain' }),
  // raised / razed: razed to the ground; a raised hand.
  saRule(String.raw`\bW\s+to\s+the\s+ground\b`, { raised: 'razed', raise: 'raze' }),
  saRule(String.raw`\bW\s+(?:his|her|their|my|your|an|one|both)\s+(?:hand|hands|eyebrow|eyebrows|brows?|voice|glass|head|arm|arms)\b`, { razed: 'raised' }),
  // rang / wrung: wringing hands; ringing a bell.
  { ...saRule(String.raw`\bW\s+(?:the|a)\s+(?:bell|doorbell|bells|gong)\b`, { wrung: 'rang', wrang: 'rang' }), notAfter: /\b(?:had|has|have|having|been|was|were)\s+$/i },
  saRule(String.raw`\bW\s+(?:her|his|their|my|your|our)\s+hands\b`, { rang: 'wrung', ringed: 'wrung', rung: 'wrung', ring: 'wring', ringing: 'wringing', rings: 'wrings' }),
  // rather / whether: whether or not.
  saRule(String.raw`\bW\s+or\s+not\b`, { rather: 'whether', weather: 'whether' }),
  // read / red: caught red-handed, a red herring.
  saRule(String.raw`\bW(?=[-\u2010\u2011\s]handed\b|\s+herrings?\b)`, { read: 'red' }),
  // read / reed: reed is a plant, never a verb.
  { ...saRule(String.raw`\bW\s+(?:the|a|his|her|their|my|it|them|aloud|out)\b`, { reed: 'read' }), notAfter: saOnlyAfter(String.raw`${SA_QZ_SUBJECT}|had|has|have|to|could|would`) },
  // reak / wreak, reek / wreak: wreaking havoc; a place reeking of smoke.
  saRule(String.raw`\bW\s+havoc\b`, { reak: 'wreak', reek: 'wreak', reeked: 'wreaked', reeking: 'wreaking', reeks: 'wreaks', wreck: 'wreak', wrecked: 'wreaked', wrecking: 'wreaking', wrecks: 'wreaks' }),
  saRule(String.raw`\bW\b`, { reak: 'wreak', reaked: 'wreaked', reaking: 'wreaking' }),
  saRule(String.raw`\bW\s+of\s+(?:smoke|sweat|blood|beer|gin|whisky|whiskey|garlic|fish|death|decay|corruption)\b`, { wreaked: 'reeked', wreak: 'reek', wreaks: 'reeks', wreaking: 'reeking' }),
  // real / reel: reeling from a blow, reeling in a fish; real life.
  saRule(String.raw`\bW\b`, { realing: 'reeling', realed: 'reeled' }),
  saRule(String.raw`\bW\s+(?:him|her|them|it)\s+in\b`, { real: 'reel' }),
  saRule(String.raw`\bW\s+(?:life|world|estate|name)\b`, { reel: 'real' }),
  // regimen / regiment: a daily regimen of exercise.
  saRule(String.raw`\bW\s+of\s+(?:exercise|exercises|diet|pills|medicine|medication|treatment|training|study|prayer)\b`, { regiment: 'regimen' }),
  { ...saRule(String.raw`\bW\b`, { regiment: 'regimen' }), notAfter: saOnlyAfter('daily|exercise|fitness|dietary|beauty|skincare|training|workout') },
  // relief / relieve: a sigh of relief; to relieve someone.
  { ...saRule(String.raw`\bW\b`, { relieve: 'relief' }), notAfter: saOnlyAfter(String.raw`(?:sigh|sighs|breath|tears|flood|wave|rush|shout|cry)\s+of`) },
  { ...saRule(String.raw`\bW\s+(?:him|her|them|me|us|himself|herself|themselves|myself|the\s+pain|the\s+pressure|the\s+boredom|the\s+tension)\b`, { relief: 'relieve', reliefed: 'relieved' }), notAfter: saOnlyAfter(SA_QZ_MODAL) },
  // residence / residents: taking up residence.
  { ...saRule(String.raw`\bW\b`, { residents: 'residence', residence: 'residence' }), notAfter: saOnlyAfter(String.raw`(?:took|take|takes|taking|taken)\s+up|in`) },
  // respite / rest bite
  saRule(String.raw`\bW\b`, { 'rest bite': 'respite', 'rest-bite': 'respite', restbite: 'respite' }),
  // rest / wrest: rest assured; wresting control.
  saRule(String.raw`\bW\s+assured\b`, { wrest: 'rest' }),
  saRule(String.raw`\bW\s+(?:control|power|the\s+(?:gun|knife|weapon|crown|wheel|reins|initiative))\s+(?:from|away)\b`, { rest: 'wrest', rested: 'wrested', resting: 'wresting' }),
  // retch / wretch, retched / wretched, retching / wretching
  { ...saRule(String.raw`\bW\b`, { retch: 'wretch', retches: 'wretches' }), notAfter: saOnlyAfter(String.raw`(?:poor|miserable|wicked|vile|ungrateful|old|little|a|you)`) },
  saRule(String.raw`\bW\s+(?:creature|creatures|man|woman|thing|things|girl|boy|child|life|fellow|state|place|house|conditions?|excuse|weather)\b`, { retched: 'wretched' }),
  saRule(String.raw`\bW\b`, { wretching: 'retching' }),
  { ...saRule(String.raw`\bW\b`, { wretch: 'retch' }), notAfter: saOnlyAfter(String.raw`made\s+(?:him|her|me|them|us)|began\s+to|started\s+to|dry`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|into|on|at|again|violently|helplessly)\b)`, { wretched: 'retched' }), notAfter: saOnlyAfter(String.raw`he|she|i|they|we|and|dry`) },
  // right / rite: a rite of passage, the last rites.
  saRule(String.raw`\bW\s+of\s+passage\b`, { right: 'rite', rights: 'rites', write: 'rite' }),
  { ...saRule(String.raw`\bW\b`, { rights: 'rites' }), notAfter: saOnlyAfter(String.raw`(?:read|give|given|gave|administer|administered|receive|received)\s+(?:him\s+|her\s+|them\s+)?(?:the\s+)?last`) },
  // right / write: writing a letter; righting a wrong.
  saRule(String.raw`\bW\s+(?:a|an|the|this|that|my|his|her|their|your|our)\s+(?:letter|letters|note|book|novel|story|poem|cheque|check|report|essay|song|memoir|will)\b`, { right: 'write', righting: 'writing', rights: 'writes' }),
  saRule(String.raw`\bW\s+(?:(?:a|the|all|every|this|that)\s+)?wrongs?\b`, { write: 'right', writing: 'righting', wrote: 'righted' }),
  // ring / wring: wringing a neck, wringing out a cloth; ringing a bell.
  saRule(String.raw`\bW\s+(?:${SA_QZ_POSSESSIVE})\s+(?:neck|necks)\b`, { ring: 'wring', ringing: 'wringing', rang: 'wrung', ringed: 'wrung' }),
  saRule(String.raw`\bW\s+out\s+(?:the|a|his|her|their|my)\s+(?:cloth|towel|clothes|washing|rag|shirt|dress|sheets?|flannel|mop|sponge)\b`, { ring: 'wring', ringing: 'wringing', ringed: 'wrung', rung: 'wrung', rang: 'wrung' }),
  saRule(String.raw`\bW\s+(?:the|a)\s+(?:bell|doorbell|bells|gong)\b`, { wring: 'ring', wringing: 'ringing', wrings: 'rings' }),
  saRule(String.raw`\bW\s+in\s+(?:my|his|her|their|your|our)\s+ears\b`, { wringing: 'ringing' }),
  { ...saRule(String.raw`\bW\s+wet\b`, { ringing: 'wringing' }) },
  // ringer / wringer: through the wringer; a dead ringer.
  { ...saRule(String.raw`\bW\b`, { ringer: 'wringer' }), notAfter: saOnlyAfter(String.raw`(?:through|thru)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { wringer: 'ringer' }), notAfter: saOnlyAfter('dead') },
  // road / rode: riding; a road.
  { ...saRule(String.raw`\bW\s+(?:a|the|his|her|their|my|on|up|down|along|away|off|home|out|back|past|into|through|with|in|hard|slowly)\b`, { road: 'rode' }), notAfter: saOnlyAfter(SA_QZ_SUBJECT) },
  { ...saRule(String.raw`\bW\b`, { rode: 'road' }), notAfter: saOnlyAfter(String.raw`(?:down|up|along|across|on|off|by|from|to|onto|into)\s+the|main|dirt|country|the\s+open`) },
  // road / row: a hard row to hoe.
  saRule(String.raw`\bW\s+to\s+hoe\b`, { road: 'row' }),
  // rod / wrought, rot / wrought: wrought iron.
  saRule(String.raw`\bW(?=[-\u2010\u2011\s]iron\b)`, { rod: 'wrought', rot: 'wrought', rought: 'wrought' }),
  // role / roll: a role model, a leading role; on a roll, a roll call.
  saRule(String.raw`\bW(?=\s+models?\b)`, { roll: 'role' }),
  { ...saRule(String.raw`\bW\b`, { roll: 'role', rolls: 'roles' }), notAfter: saOnlyAfter(String.raw`(?:leading|starring|title|supporting|key|major|minor|pivotal|crucial|central|gender|the\s+lead|play\s+a|played\s+a|plays\s+a|playing\s+a|play\s+the|played\s+the|playing\s+the|his|her)(?:\s+(?:big|small|large|key|vital|crucial|major|minor|central|leading|important|part))?`) },
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { role: 'roll' }), notAfter: saOnlyAfter(String.raw`on\s+a|rock\s+and|rock\s+n|sausage|egg|spring`) },
  saRule(String.raw`\bW\s+call\b`, { role: 'roll' }),
  saRule(String.raw`\bW\s+(?:her|his|their|my|your)\s+eyes\b`, { roled: 'rolled', roles: 'rolls', role: 'roll' }),
  // root / route, rout / route: en route; the root cause; a rout of the enemy.
  { ...saRule(String.raw`\bW\b`, { root: 'route', rout: 'route', rought: 'route' }), notAfter: saOnlyAfter('en') },
  saRule(String.raw`\bW\s+(?:cause|causes)\b`, { route: 'root' }),
  { ...saRule(String.raw`\bW\b`, { root: 'route', rout: 'route' }), notAfter: saOnlyAfter('bus|train|escape|trade|shipping|delivery|flight|scenic|coach|tram|postal') },
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { route: 'rout' }), notAfter: saOnlyAfter(String.raw`(?:a|the)\s+(?:complete|total|utter|humiliating|crushing)`) },
  // rote / wrote: learned by rote; she wrote.
  { ...saRule(String.raw`\bW\b`, { wrote: 'rote' }), notAfter: saOnlyAfter('by') },
  { ...saRule(String.raw`\bW\s+(?:a|an|the|to|back|down|his|her|their|my|that|it|them|him|me|us|letters?|home)\b`, { rote: 'wrote' }), notAfter: saOnlyAfter(SA_QZ_SUBJECT) },
  // roughshod / roughshot
  saRule(String.raw`\bW\b`, { roughshot: 'roughshod' }),
  // rude / rued: rued the day; a rude awakening.
  saRule(String.raw`\bW\s+the\s+day\b`, { rude: 'rued', rue: 'rue' }),
  saRule(String.raw`\bW\s+awakenings?\b`, { rued: 'rude' }),
  // rung / wrung: a rung bell; wrung hands and wrung cloths are above.
  { ...saRule(String.raw`\bW\s+(?:the|a)\s+(?:bell|doorbell|bells|gong)\b`, { wrung: 'rung' }), notAfter: saOnlyAfter('had|has|have|having|been|was') },
  // rye / wry: a wry smile; rye bread.
  saRule(String.raw`\bW\s+(?:smile|smiles|grin|grins|humour|humor|wit|look|glance|expression|amusement|laugh|chuckle|face|twist|sense)\b`, { rye: 'wry' }),
  saRule(String.raw`\bW\s+(?:bread|whisky|whiskey|flour|grass)\b`, { wry: 'rye' }),
  // saw / sore: a sight for sore eyes.
  saRule(String.raw`\bW\s+eyes\b`, { saw: 'sore', soar: 'sore' }),
  // say / se: per se.
  { ...saRule(String.raw`\bW\b`, { say: 'se' }), notAfter: saOnlyAfter('per') },
  // scene / seen: she had seen it; the scene of the crime.
  { ...saRule(String.raw`\bW\b(?!\s+(?:after|changes?|breaks?|partners?|shifts?|setters?|stealers?)\b)`, { scene: 'seen' }), notAfter: saOnlyAfter(String.raw`have|has|had|having|been|never|ever|i['\u2019]ve|you['\u2019]ve|we['\u2019]ve|they['\u2019]ve|haven['\u2019]t|hasn['\u2019]t|hadn['\u2019]t|be|being`) },
  saRule(String.raw`\bW\s+of\s+the\s+(?:crime|accident|murder|robbery|battle)\b`, { seen: 'scene' }),
  { ...saRule(String.raw`\bW\b`, { seen: 'scene' }), notAfter: saOnlyAfter(String.raw`(?:make|made|making|makes|cause|caused|causing)\s+a|behind\s+the|crime|opening|closing|love|death|battle|ballroom`) },
  { ...saRule(String.raw`\bW\b`, { seens: 'scenes' }), notAfter: saOnlyAfter(String.raw`behind\s+the`) },
  // scent / sent: sent for the doctor; the scent of roses.
  { ...saRule(String.raw`\bW\s+(?:for|to|away|home|back|off|by|word|him|her|them|me|us|a|an)\b`, { scent: 'sent' }), notAfter: saOnlyAfter(String.raw`was|were|been|had|has|have|${SA_QZ_SUBJECT}`) },
  saRule(String.raw`\bW\s+of\s+(?:roses|lavender|perfume|flowers|pine|smoke|jasmine|lilac|honeysuckle)\b`, { sent: 'scent' }),
  // sea / see: see you soon; lost at sea.
  saRule(String.raw`\bW\s+(?:you|ya)\s+(?:later|soon|tomorrow|there|around|again)\b`, { sea: 'see' }),
  { ...saRule(String.raw`\bW\s+(?:you|him|her|them|it|what|how|if|whether|why)\b`, { sea: 'see' }), notAfter: saOnlyAfter(String.raw`can['\u2019]t|cannot|couldn['\u2019]t|could|can|let\s+me|let['\u2019]s|i['\u2019]ll|we['\u2019]ll|will|wait\s+and|didn['\u2019]t|don['\u2019]t`) },
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { see: 'sea' }), notAfter: saOnlyAfter(String.raw`(?:lost|out|all|adrift|burial)\s+at|(?:deep\s+blue|open|high|rough|calm|stormy)`) },
  // seam / seem: it seems; bursting at the seams.
  saRule(String.raw`\bW\s+to\s+(?:be|have|me|him|her|them|us|know|think|like|care|mind|understand|matter|want|need)\b`, { seam: 'seem', seams: 'seems', seamed: 'seemed', seaming: 'seeming' }),
  { ...saRule(String.raw`\bW\b`, { seam: 'seem' }), notAfter: saOnlyAfter(String.raw`would|doesn['\u2019]t|don['\u2019]t|didn['\u2019]t|might|it\s+does|it\s+did|it\s+would`) },
  { ...saRule(String.raw`\bW\b`, { seems: 'seams' }), notAfter: saOnlyAfter(String.raw`(?:at|by)\s+the|(?:burst|bursting|bursts|came\s+apart|coming\s+apart)\s+at\s+the`) },
  // sear / seer, seared / seered
  saRule(String.raw`\bW\b`, { seered: 'seared', seering: 'searing' }),
  saRule(String.raw`\bW\s+(?:the|both)\s+(?:meat|steak|steaks|beef|chicken|fish|tuna)\b`, { seer: 'sear' }),
  // seated / seeded: deep-seated.
  saRule(String.raw`\bdeep[-\u2010\u2011\s]W\b`, { seeded: 'seated', seeted: 'seated' }),
  // sediments / sentiments: my sentiments exactly.
  saRule(String.raw`\bW\s+exactly\b`, { sediments: 'sentiments' }),
  // segue / segway: a segue into the next subject.
  saRule(String.raw`\bW\s+(?:into|to|from|between)\b`, { segway: 'segue', segways: 'segues', segwayed: 'segued', segwaying: 'segueing' }),
  // sew / sow: sowing seeds of doubt, reaping what one sows; sewing buttons.
  saRule(String.raw`\bW\s+(?:(?:the|his|her|their|its|a|some|few)\s+)?seeds?\b`, { sew: 'sow', sews: 'sows', sewed: 'sowed', sewn: 'sown', sewing: 'sowing' }),
  { ...saRule(String.raw`\bW\b`, { sew: 'sow', sews: 'sows', sewed: 'sowed' }), notAfter: saOnlyAfter(String.raw`(?:reap|reaps|reaped|reaping|reap\s+only)\s+what\s+(?:you|they|he|she|we|one|i)`) },
  saRule(String.raw`\bW\s+(?:(?:on|up)\s+)?(?:a|the|his|her|their|my)\s+(?:button|buttons|hem|dress|seam|patch|stitch|stitches|sleeve|collar|shirt|quilt|wound)\b`, { sow: 'sew', sows: 'sews', sowed: 'sewed', sowing: 'sewing' }),
  saRule(String.raw`\bW\s+(?:machine|machines|needle|needles|basket|kit|circle|box)\b`, { sowing: 'sewing' }),
  // shear / sheer: sheer luck; shearing sheep.
  saRule(String.raw`\bW\s+(?:luck|terror|joy|delight|panic|exhaustion|willpower|determination|madness|folly|nonsense|bliss|size|weight|number|numbers|drop|cliff|fright|fury|rage|relief|boredom|audacity|volume|scale|chance|coincidence|curiosity|desperation|will|beauty|force\s+of\s+will)\b`, { shear: 'sheer' }),
  saRule(String.raw`\bW\s+(?:the\s+)?(?:sheep|lambs?|ewes?|flock|fleece|wool)\b`, { sheer: 'shear', sheered: 'sheared', sheering: 'shearing', sheers: 'shears' }),
  // shoe / shoo: a shoo-in; shooing someone away.
  saRule(String.raw`\bW(?=[-\u2010\u2011\s]ins?\b)`, { shoe: 'shoo' }),
  saRule(String.raw`\bW\s+(?:(?:him|her|them|it|me|us|the\s+[a-z]+)\s+)?(?:away|out|off)\b`, { shoe: 'shoo', shoed: 'shooed', shoeing: 'shooing', shoes: 'shoos' }),
  // shone / shown: the sun shone brightly; she had shown him the way.
  { ...saRule(String.raw`\bW\s+(?:(?:him|her|them|me|us|you)\s+)?(?:the|a|around|how|into|where|what|to|up|in)\b`, { shone: 'shown' }), notAfter: saOnlyAfter(String.raw`had|has|have|having|been|be|being|was|were|is|are|be\s+not|not`) },
  saRule(String.raw`\bW\s+(?:brightly|bright|brilliantly|down\s+on|upon)\b`, { shown: 'shone' }),
  // shore / sure: sure enough, make sure; shore up.
  saRule(String.raw`\bW\s+(?:enough|thing)\b`, { shore: 'sure' }),
  { ...saRule(String.raw`\bW\s+(?:that|you|he|she|it|they|we|i|of|about|if|whether|what|how|why)\b`, { shore: 'sure' }), notAfter: saOnlyAfter(String.raw`make|makes|made|making|i['\u2019]m|i\s+am|not|be|quite|pretty|very|so|for`) },
  // shudder / shutter: shuddered at the thought; closed the shutters.
  saRule(String.raw`\bW\s+(?:to\s+think|at\s+the\s+(?:thought|memory|idea|sight))\b`, { shutter: 'shudder', shuttered: 'shuddered', shutters: 'shudders', shuttering: 'shuddering' }),
  saRule(String.raw`\bW\s+(?:breath|breaths|sigh|sighs|sob|sobs|gasp|gasps)\b`, { shuttering: 'shuddering' }),
  { ...saRule(String.raw`\bW\b`, { shudders: 'shutters', shudder: 'shutter' }), notAfter: saOnlyAfter(String.raw`(?:closed|close|closing|opened|open|opening|shut|drew|drawn|pulled|window|the\s+window|wooden|camera)(?:\s+(?:the|her|his|their))?`) },
  saRule(String.raw`\bW\s+(?:windows|shops|shop|houses|house|storefronts?|factory)\b`, { shuddered: 'shuttered' }),
  // sight / site: a building site, lost sight of, out of sight.
  { ...saRule(String.raw`\bW\b`, { sight: 'site', sights: 'sites' }), notAfter: saOnlyAfter('building|construction|camp|burial|web|archaeological|excavation|dig|landfill|caravan|bomb|crash|test|picnic|launch') },
  { ...saRule(String.raw`\bW\s+of\b`, { site: 'sight', cite: 'sight' }), notAfter: saOnlyAfter(String.raw`lost|lose|losing|loses|caught|catch|catches|catching|at\s+first|in`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:of|plan|map|office|manager|visit))`, { site: 'sight', cite: 'sight' }), notAfter: saOnlyAfter(String.raw`out\s+of|in\s+plain|within|came\s+into|come\s+into|at\s+first|love\s+at\s+first|second`) },
  // sink / sync: out of sync.
  { ...saRule(String.raw`\bW(?=\s*[.,;!?]|\s+with\b)`, { sink: 'sync', synch: 'sync' }), notAfter: saOnlyAfter(String.raw`out\s+of|in`) },
  // skim / skimp: skimping on things.
  saRule(String.raw`\bW\s+on\b`, { skim: 'skimp', skimmed: 'skimped', skimming: 'skimping', skims: 'skimps' }),
  saRule(String.raw`\bW\s+(?:through|over)\s+(?:the|a|his|her|their)\s+(?:book|books|page|pages|letter|letters|newspaper|paper|report|notes|text)\b`, { skimp: 'skim', skimped: 'skimmed', skimping: 'skimming' }),
  // sleight / slight: sleight of hand; a slight smile.
  saRule(String.raw`\bW\s+of\s+hand\b`, { slight: 'sleight' }),
  saRule(String.raw`\bW\b`, { sleightest: 'slightest', sleightly: 'slightly' }),
  saRule(String.raw`\bW\s+(?:smile|breeze|pause|chance|limp|frown|nod|shrug|tremor|hesitation|headache|cold|fever|accent|build)\b`, { sleight: 'slight' }),
  // slings / stings: the slings and arrows.
  saRule(String.raw`\bW\s+and\s+arrows\b`, { stings: 'slings' }),
  // soar / sore: soaring into the sky; a sore throat.
  saRule(String.raw`\bW\s+(?:throat|throats|loser|losers|point|spot|head|feet|muscles)\b`, { soar: 'sore' }),
  saRule(String.raw`\bW\s+(?:into|above|over|through|high|higher|skyward|skywards|upward|upwards|aloft)\b`, { sore: 'soar', sored: 'soared', soring: 'soaring', sores: 'soars' }),
  // sole / soul: not a soul, heart and soul; the sole survivor.
  { ...saRule(String.raw`\bW\b`, { sole: 'soul' }), notAfter: saOnlyAfter(String.raw`not\s+a|heart\s+and|body\s+and|bless\s+my|bless\s+his|bless\s+her|bless\s+your|a\s+living|every\s+living|poor\s+old|kindred|lost`) },
  saRule(String.raw`\bW\s+(?:purpose|reason|heir|heiress|survivor|survivors|responsibility|owner|proprietor|exception|aim|object|source|occupant|beneficiary)\b`, { soul: 'sole' }),
  // solely / souly
  saRule(String.raw`\bW\b`, { souly: 'solely' }),
  // spade / spayed: spayed and neutered.
  saRule(String.raw`\bW\s+(?:and|or)\s+neutered\b`, { spade: 'spayed', spaded: 'spayed' }),
  // spear / sphere: a sphere of influence.
  saRule(String.raw`\bW\s+of\s+influence\b`, { spear: 'sphere', spears: 'spheres' }),
  // spitting / splitting: a splitting headache, splitting hairs; the spitting image.
  saRule(String.raw`\bW\s+(?:headache|headaches|hairs)\b`, { spitting: 'splitting' }),
  saRule(String.raw`\bW\s+image\b`, { splitting: 'spitting' }),
  // spur / spurt: on the spur of the moment; a growth spurt.
  saRule(String.raw`\bW\s+of\s+the\s+moment\b`, { spurt: 'spur', spurr: 'spur' }),
  { ...saRule(String.raw`\bW\b`, { spur: 'spurt', spurs: 'spurts' }), notAfter: saOnlyAfter('growth|sudden|final|last') },
  // squib / squid: a damp squib.
  { ...saRule(String.raw`\bW\b`, { squid: 'squib' }), notAfter: saOnlyAfter('damp') },
  // staired / stared
  saRule(String.raw`\bW\b`, { staired: 'stared', stairing: 'staring' }),
  // stake / steak, stakes / steaks: at stake, stake a claim, burned at the stake, high stakes; a rare steak.
  { ...saRule(String.raw`\bW\b`, { steak: 'stake' }), notAfter: saOnlyAfter(String.raw`at|burned\s+at\s+the|burnt\s+at\s+the|to\s+the`) },
  saRule(String.raw`\bW\s+(?:a|an|(?:his|her|their|my|our|your)(?:\s+own)?)\s+claims?\b`, { steak: 'stake', steaked: 'staked', steaking: 'staking', steaks: 'stakes' }),
  { ...saRule(String.raw`\bW\b`, { steaks: 'stakes' }), notAfter: saOnlyAfter(String.raw`high|raise|raised|raising|upped|up\s+the|raise\s+the|raised\s+the|pull|pulled`) },
  saRule(String.raw`\bW\s+(?:and|&)\s+(?:kidney|chips|eggs|fries|onions)\b`, { stake: 'steak', stakes: 'steaks' }),
  { ...saRule(String.raw`\bW\b`, { stake: 'steak', stakes: 'steaks' }), notAfter: saOnlyAfter('t-bone|sirloin|rump|fillet|ribeye|rib-eye|porterhouse|minute|grilled|juicy|rare|medium-rare|tuna|salmon') },
  // stalk / stock: a laughing stock, stock still.
  { ...saRule(String.raw`\bW\b`, { stalk: 'stock', stalks: 'stocks' }), notAfter: saOnlyAfter('laughing') },
  saRule(String.raw`\bW(?=\s+still\b)`, { stalk: 'stock' }),
  // stationary / stationery: writing paper; standing still.
  { ...saRule(String.raw`\bW\b`, { stationary: 'stationery' }), notAfter: saOnlyAfter('writing|office|headed|personal|engraved') },
  saRule(String.raw`\bW\s+(?:shop|shops|store|cupboard|supplies|drawer|set)\b`, { stationary: 'stationery' }),
  saRule(String.raw`\bW\s+(?:car|cars|vehicle|vehicles|object|objects|bike|bicycle|position|train|target|traffic|front|orbit)\b`, { stationery: 'stationary' }),
  { ...saRule(String.raw`\bW\b`, { stationery: 'stationary' }), notAfter: saOnlyAfter(String.raw`remained|remain|remains|stood|stayed|stay|kept|perfectly|was\s+completely|completely`) },
  // statue / statute: the statute of limitations; the Statue of Liberty.
  saRule(String.raw`\bW\s+of\s+limitations?\b`, { statue: 'statute', statues: 'statutes' }),
  saRule(String.raw`\bW\s+of\s+liberty\b`, { statute: 'statue' }),
  { ...saRule(String.raw`\bW\b`, { statute: 'statue', statutes: 'statues' }), notAfter: saOnlyAfter(String.raw`marble|bronze|stone|granite|plaster|equestrian|still\s+as\s+a|like\s+a`) },
  // steal / steel: nerves of steel, steeling oneself; stealing a glance.
  { ...saRule(String.raw`\bW\b`, { steal: 'steel' }), notAfter: saOnlyAfter(String.raw`nerves\s+of|stainless|cold|carbon|sheet|tempered|will\s+of|heart\s+of|muscles\s+of|mill|wire|a\s+grip\s+of`) },
  saRule(String.raw`\bW\s+(?:himself|herself|themselves|myself|yourself|ourselves)\s+(?:for|against|to)\b`, { steal: 'steel', stealing: 'steeling', stealed: 'steeled', steals: 'steels', stole: 'steeled' }),
  saRule(String.raw`\bW\s+(?:(?:a|another|one|the\s+occasional)\s+)?(?:glance|glances|look|looks|kiss|kisses|peek|peep|march|base|bases)\b`, { steel: 'steal', steeling: 'stealing', steels: 'steals', steeled: 'stole' }),
  // steam / stream: letting off steam, full steam ahead; a stream of consciousness.
  saRule(String.raw`\bW\s+of\s+consciousness\b`, { steam: 'stream' }),
  { ...saRule(String.raw`\bW\b`, { stream: 'steam' }), notAfter: saOnlyAfter(String.raw`(?:let|lets|letting|blow|blew|blowing|blows)\s+off|(?:ran|run|runs|running)\s+out\s+of|full|picked\s+up|pick\s+up|under\s+(?:his|her|their|its|my)\s+own`) },
  // storey / story: a story told.
  { ...saRule(String.raw`\bW\b`, { storey: 'story', storeys: 'stories' }), notAfter: saOnlyAfter(String.raw`(?:tell|tells|told|telling|read|reads|reading)\s+(?:me|us|him|her|them)?\s*(?:a|the|this|that)|bedtime|love|ghost|short|long|true|sad|funny|cover|success|life`) },
  // straight / strait, straights / straits, straight jacket / straitjacket: dire straits, the Strait of Dover.
  { ...saRule(String.raw`\bW\b`, { straights: 'straits', straight: 'straits', strait: 'straits' }), notAfter: saOnlyAfter('dire') },
  saRule(String.raw`\bW\s+of\s+(?:Gibraltar|Dover|Magellan|Hormuz|Messina|Malacca|Juan\s+de\s+Fuca|Bonifacio)\b`, { straight: 'strait', straights: 'straits' }),
  saRule(String.raw`\bW\b`, { 'straight jacket': 'straitjacket', 'straight-jacket': 'straitjacket', straightjacket: 'straitjacket', 'straight jackets': 'straitjackets', straightjackets: 'straitjackets' }),
  // suit / suite: follow suit, suit yourself; a hotel suite.
  { ...saRule(String.raw`\bW\b`, { suite: 'suit' }), notAfter: saOnlyAfter('follow|follows|followed|following') },
  saRule(String.raw`\bW\s+(?:yourself|yourselves|himself|herself|themselves)${SA_QZ_END}`, { suite: 'suit' }),
  { ...saRule(String.raw`\bW\b`, { suit: 'suite', suits: 'suites' }), notAfter: saOnlyAfter(String.raw`hotel|honeymoon|bridal|presidential|penthouse|royal|en|bedroom|bathroom|three-piece|software`) },
  // suite / sweet: home sweet home, a sweet tooth; a suite of rooms.
  saRule(String.raw`\bW\s+(?:tooth|dreams|heart|sixteen|nothings)\b`, { suite: 'sweet', suit: 'sweet' }),
  { ...saRule(String.raw`\bW\s+home\b`, { suite: 'sweet' }), notAfter: saOnlyAfter('home') },
  saRule(String.raw`\bW\s+of\s+(?:rooms|offices|apartments|chambers)\b`, { sweet: 'suite' }),
  // summary / summery: a summery dress.
  saRule(String.raw`\bW\s+(?:dress|dresses|frock|frocks|day|days|weather|afternoon|evening|colours|colors|hat|feel|salad)\b`, { summary: 'summery' }),
  saRule(String.raw`\bW\s+of\s+(?:the|his|her|their|this|that|events)\b`, { summery: 'summary' }),
  // sunday / sundry: all and sundry.
  { ...saRule(String.raw`\bW\b`, { sunday: 'sundry' }), notAfter: saOnlyAfter(String.raw`all\s+and`) },
  // supposably / supposedly
  saRule(String.raw`\bW\b`, { supposably: 'supposedly' }),
  // tack / tact: changing tack; tact and diplomacy.
  { ...saRule(String.raw`\bW\b`, { tact: 'tack' }), notAfter: saOnlyAfter(String.raw`(?:change|changed|changes|changing|switch|switched|try|tried|take|took|taking)(?:\s+(?:a|another|a\s+different|a\s+new))?|different|new|another`) },
  { ...saRule(String.raw`\bW\b`, { tack: 'tact' }), notAfter: saOnlyAfter(String.raw`lack\s+of|no|great|with\s+great|with|without|(?:and|of)\s+diplomacy\s+and|diplomacy\s+and`) },
  // tacks / taxs: brass tacks.
  { ...saRule(String.raw`\bW\b`, { taxs: 'tacks', tax: 'tacks', taxes: 'tacks' }), notAfter: saOnlyAfter('brass') },
  // tail / tale: a fairy tale, a tale of woe; tail between its legs, heads or tails.
  { ...saRule(String.raw`\bW\b`, { tail: 'tale', tails: 'tales' }), notAfter: saOnlyAfter(String.raw`fairy|cautionary|old\s+wives['\u2019]?|tall|tell|telltale`) },
  saRule(String.raw`\bW\s+of\s+woe\b`, { tail: 'tale' }),
  saRule(String.raw`\bW\s+between\s+(?:his|her|its|their|my|your)\s+legs\b`, { tale: 'tail', tales: 'tails' }),
  { ...saRule(String.raw`\bW\b`, { tales: 'tails', tale: 'tails' }), notAfter: saOnlyAfter(String.raw`heads\s+or|heads\s+and|top\s+hat\s+and|white\s+tie\s+and`) },
  saRule(String.raw`\bW\s+(?:wagging|feathers|end|lights|coat)\b`, { tale: 'tail' }),
  // taken aback / taken back: taken aback by a remark; taken back to a place.
  { ...saRule(String.raw`\bW(?=\s*[.,;!?]|\s+by\s+(?:the|his|her|their|this|that|such\s+a|so)\s+(?:question|remark|news|words|reply|answer|response|tone|request|suggestion|frankness|bluntness|rudeness|directness|outburst|candour|candor|accusation|force|intensity|vehemence)\b)`, { 'taken back': 'taken aback' }), notAfter: saOnlyAfter(String.raw`was|were|be|been|am|is|are|felt|seemed|looked|quite|rather|somewhat|a\s+little|a\s+bit|completely|totally|slightly|visibly|momentarily|so`) },
  saRule(String.raw`\bW\s+to\s+(?:the|his|her|their|my|our|your|London|town|school|prison|jail|hospital)\b`, { 'taken aback': 'taken back' }),
  // tamper / temper: losing one's temper; tampering with evidence.
  { ...saRule(String.raw`\bW\b`, { tamper: 'temper', tampers: 'tempers' }), notAfter: saOnlyAfter(String.raw`(?:lost|lose|loses|losing|keep|kept|keeping|control|controlled|hold|held)\s+(?:his|her|their|my|your|our|its)|bad|foul|quick|hot|fiery|violent|short`) },
  saRule(String.raw`\bW\s+with\s+(?:the\s+)?(?:evidence|lock|locks|seal|seals|brakes|ballot|ballots|records|mail|post|machine|controls|jury|witness|witnesses|food|meter|documents)\b`, { temper: 'tamper', tempered: 'tampered', tempering: 'tampering' }),
  // tartar / tarter: tartar sauce, cream of tartar.
  saRule(String.raw`\bW\s+sauce\b`, { tarter: 'tartar' }),
  { ...saRule(String.raw`\bW\b`, { tarter: 'tartar' }), notAfter: saOnlyAfter(String.raw`cream\s+of`) },
  // taught / taut: pulled taut; taught by a teacher.
  { ...saRule(String.raw`\bW\b(?!\s+(?:${SA_QZ_OBJECT}|to|by|that|how|in|at)\b)`, { taught: 'taut' }), notAfter: saOnlyAfter(String.raw`(?:pulled|pull|pulling|pulls|stretched|stretch|drawn|drew|draw|held|hold)(?:\s+(?:it|them|the\s+\w+|a\s+\w+|his\s+\w+|her\s+\w+))?|went|grew`) },
  saRule(String.raw`\bW\s+(?:rope|ropes|muscles|line|lines|skin|string|strings|wire|wires|sinews|cords|cord|belly|stomach|face|features|lips|silence|nerves|thread)\b`, { taught: 'taut' }),
  { ...saRule(String.raw`\bW\s+(?:me|him|her|us|them|you)\s+(?:to|how|that|the|a|all|everything)\b`, { taut: 'taught' }), notAfter: saOnlyAfter(String.raw`had|has|have|was|${SA_QZ_SUBJECT}|mother|father|teacher|life|experience`) },
  // tea / tee: suits someone to a tee; tea cups.
  { ...saRule(String.raw`\bW\b`, { tea: 'tee' }), notAfter: saOnlyAfter(String.raw`(?:suits|suit|suited|fits|fit|fitted|fitting|suiting)\s+(?:${SA_QZ_OBJECT}|it)?\s*to\s+a`) },
  saRule(String.raw`\bW\s+(?:cup|cups|pot|pots|party|parties|kettle|leaves|tray|towel|cosy|cozy|urn|set|things|service|table|shop)\b`, { tee: 'tea' }),
  // teaming / teeming: teeming with life.
  saRule(String.raw`\bW\s+with\s+(?:life|people|fish|rain|insects|bugs|birds|wildlife|tourists|crowds|ideas|activity|vermin|rats|flies|ants|maggots|creatures)\b`, { teaming: 'teeming', teamed: 'teemed', teams: 'teems', team: 'teem' }),
  saRule(String.raw`\bW\s+up\b`, { teeming: 'teaming', teemed: 'teamed' }),
  // tears / tiers: burst into tears; tiers of seats.
  saRule(String.raw`\bW\s+of\s+(?:seats|benches|boxes|the\s+(?:cake|stadium|amphitheatre|amphitheater|theatre|theater|wedding\s+cake|pyramid))\b`, { tears: 'tiers' }),
  { ...saRule(String.raw`\bW\b`, { tiers: 'tears' }), notAfter: saOnlyAfter(String.raw`burst\s+into|bursting\s+into|bursts\s+into|(?:wipe|wiped|wiping|dried|dry|fought\s+back|holding\s+back|held\s+back|blinked\s+back|blinking\s+back)\s+(?:away\s+)?(?:her|his|their|my|the)`) },
  saRule(String.raw`\bW\s+(?:rolled|streamed|ran|welled|fell|filled|stung|trickled|flowed|sprang|came\s+to)\b`, { tiers: 'tears' }),
  // tenant / tenet, tenants / tenets: a tenet of a faith; tenants paying rent.
  saRule(String.raw`\bW\s+of\s+(?:the\s+|his\s+|her\s+|their\s+|our\s+|my\s+|this\s+|that\s+)?(?:faith|belief|beliefs|religion|philosophy|doctrine|church|theory|creed|movement|party|school|ideology|buddhism|christianity|islam|judaism)\b`, { tenant: 'tenet', tenants: 'tenets' }),
  { ...saRule(String.raw`\bW\b`, { tenant: 'tenet', tenants: 'tenets' }), notAfter: saOnlyAfter(String.raw`(?:basic|central|core|fundamental|key|main|guiding|cardinal|founding|religious)`) },
  saRule(String.raw`\bW\s+(?:paid|pay|pays|paying|owed|owe|owes|moved|evicted|of\s+the\s+(?:house|farm|estate|cottage|flat|building|land))\b`, { tenet: 'tenant', tenets: 'tenants' }),
  // tender hooks / tenterhooks
  saRule(String.raw`\bW\b`, { 'tender hooks': 'tenterhooks', 'tender-hooks': 'tenterhooks', tenderhooks: 'tenterhooks', 'tenter hooks': 'tenterhooks' }),
  // than / then: comparisons take "than"; time takes "then".
  {
    ...saRule(String.raw`\bW\s+(?:ever|usual|before|expected|anyone|anybody|anything|anywhere|everyone|everybody|everything|one|two|three|four|five|ten|twice|half|i|he|she|we|they|you|a|an|mine|yours|hers|ours|theirs|his|her|their|my|your|our|him|me|us|them|\d)\b`, { then: 'than' }),
    notAfter: saOnlyAfter(String.raw`more|less|better|worse|rather|other|sooner|bigger|greater|smaller|older|younger|taller|higher|lower|faster|longer|shorter|fewer|further|farther|larger|stronger|weaker|happier|easier|harder|richer|poorer|wiser|quicker|slower|nearer|closer|cleverer|prettier|wider|deeper|darker|lighter|later|earlier|louder|quieter|worse\s+off|better\s+off`),
  },
  { ...saRule(String.raw`\bW\b(?!\s+(?:ever|usual)\b)`, { than: 'then' }), notAfter: saOnlyAfter(String.raw`and|since|until|till|back\s+then|just|now\s+and|and\s+only`) },
  saRule(String.raw`\b(Than),?\s+(?=(?:he|she|they|we|I|you|it|the)\s+\w+ed\b)`, { than: 'then' }, 'g'),
  // their / there / they're, theirs / there's
  saRule(String.raw`\bW\s+(?:is|was|are|were|isn['\u2019]t|wasn['\u2019]t|aren['\u2019]t|weren['\u2019]t|will\s+be|would\s+be|had\s+been|has\s+been|have\s+been|must\s+be|might\s+be|could\s+be|seemed\s+to\s+be|seems\s+to\s+be)\b`, { their: 'there' }),
  { ...saRule(String.raw`\bW(?=\s+(?:anyone|anybody|someone|somebody|anything|something|nothing|nobody|no|any|a|an|some|much|many|more|enough|plenty)\b)`, { their: 'there' }), notAfter: saOnlyAfter(String.raw`is|was|are|were|isn['\u2019]t|wasn['\u2019]t|aren['\u2019]t|weren['\u2019]t`) },
  { ...saRule(String.raw`\bW(?=\s*[.!?;]|\s+(?:and|but|where|when)\s)`, { their: 'there', "they're": 'there' }), notAfter: /\b(?:of|to|for)\s+$/i },
  saRule(String.raw`\bW\s+(?:own|${SA_QZ_OWN})\b`, { there: 'their', "they're": 'their' }),
  saRule(String.raw`\bW\s+(?:a|an|the|gonna|going\s+to\s+(?:be|have|get|go|need|do|make|see|find|kill|come|take)|not\s+(?:gonna|here|there|allowed|supposed|listening|a|an|the)|here|coming\s+to\s+get|all\s+(?:dead|here|waiting)|both\s+(?:dead|here|waiting))\b`, { their: "they're" }),
  { ...saRule(String.raw`\b(Their)\s+(?:going|coming|leaving)\s+(?:home|away|back|out|now|too|again)(?=\s*[.!?,])`, { their: "they're" }, 'g') },
  { ...saRule(String.raw`\bW\s+(?:gonna|going\s+to\s+(?:be|have|get|go|need|do|make|see|find|kill|come|take)|not\s+(?:gonna|coming|here|allowed|supposed|listening)|coming\s+to\s+get)\b`, { there: "they're" }), notAfter: saOnlyAfter(String.raw`(?:and|but|so|now|because|if|when|said|says|think|know|hope|knew|because)`) },
  saRule(String.raw`\bW\s+(?:a|an|no|nothing|something|someone|somebody|always|only|still|never|plenty|more|enough)\b`, { theirs: "there's" }),
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { "there's": 'theirs' }), notAfter: saOnlyAfter(String.raw`(?:is|was|are|were|be)|of`) },
  // threw / through: she threw the ball; they walked through the door.
  { ...saRule(String.raw`\bW\s+(?:a|an|the|his|her|their|my|your|it|them|him|me|us|up|down|away|off|open|back|herself|himself|themselves|myself)\b`, { through: 'threw', thru: 'threw' }), notAfter: saOnlyAfter(String.raw`i|he|she|we|they|you`) },
  { ...saRule(String.raw`\bW\b`, { threw: 'through' }), notAfter: saOnlyAfter(String.raw`walked|went|ran|came|looked|passed|gone|go|goes|going|get|got|gotten|getting|been|halfway|read|flipped|broke|burst|pushed|made|sat|slept|live|lived|lives|living|see|saw|seen|seeing|fell|fall|falls|falling|shot|cut|straight|follow|followed|pass|passes|drove|driven|walk|walking|run|running|come|coming|all\s+the\s+way|(?:be|is|was|are|were|am)|(?:we|they|you)['\u2019]re|i['\u2019]m`) },
  saRule(String.raw`\bW\s+and\s+(?:threw|through)\b`, { threw: 'through' }),
  // throes / throngs / throws: in the throes of passion; throngs of people.
  saRule(String.raw`\bW\s+of\s+(?:passion|death|agony|despair|ecstasy|grief|labour|labor|childbirth|a\s+(?:fever|nightmare|crisis|fit)|love|war|battle|revolution|rage|madness|change|withdrawal|his\s+death|her\s+death)\b`, { throngs: 'throes', throws: 'throes', throe: 'throes' }),
  saRule(String.raw`\bW\s+of\s+(?:people|fans|tourists|shoppers|admirers|visitors|onlookers|worshippers|mourners|well-wishers|spectators|soldiers|pilgrims)\b`, { throes: 'throngs' }),
  { ...saRule(String.raw`\bW\s+(?:a|the|his|her|it|them|him|up|down|away|off|open|back)\b`, { throes: 'throws' }), notAfter: saOnlyAfter('he|she|it|who|and') },
  // throne / thrown: heir to the throne; thrown out.
  { ...saRule(String.raw`\bW\b`, { thrown: 'throne', thrones: 'thrones' }), notAfter: saOnlyAfter(String.raw`(?:heir|heirs|succession|claim|claimant|pretender|returned|succeed(?:ed)?|ascend(?:ed|ing|s)?|mounted|came|come)\s+(?:to|on|onto|upon)?\s*the|(?:ascended|ascend|ascends|ascending|mounted|usurped|seized)\s+the|(?:on|upon|onto|from|behind|before|beside)\s+the|the\s+royal`) },
  saRule(String.raw`\bW\s+room\b`, { thrown: 'throne' }),
  { ...saRule(String.raw`\bW\s+(?:out|away|off|into|down|from|aside|over|back|at|to|open|overboard|clear|together)\b`, { throne: 'thrown' }), notAfter: saOnlyAfter('was|were|been|be|being|had|have|has|get|got|getting|is|are') },
  // tidal / title: a tidal wave; the title role.
  saRule(String.raw`\bW\s+waves?\b`, { title: 'tidal', tidle: 'tidal' }),
  saRule(String.raw`\bW\s+(?:role|roles|track|tracks|page|pages|character|fight|bout|holder|holders|card|deed|deeds|song|sequence)\b`, { tidal: 'title' }),
  // tide / tie / tied: tide someone over, the tide turned; tied up, tongue-tied.
  saRule(String.raw`\bW\s+(?:${SA_QZ_OBJECT}|things)\s+over\b`, { tie: 'tide', tied: 'tided', tying: 'tiding', ties: 'tides' }),
  saRule(String.raw`\bW\s+(?:the|a)\s+knot\b`, { tide: 'tie', tided: 'tied' }),
  { ...saRule(String.raw`\bW\s+(?:up|down|to|together|back)\b`, { tide: 'tied' }), notAfter: saOnlyAfter(String.raw`was|were|be|been|being|got|get|gets|getting|all|is|are|am|had|have|has|hands|feet|hair|boat|horse|dog`) },
  saRule(String.raw`\btongue[-\u2010\u2011\s]W\b`, { tide: 'tied' }),
  saRule(String.raw`\bW\s+(?:turned|had\s+turned|has\s+turned|was\s+turning|is\s+turning|came\s+in|went\s+out|was\s+(?:in|out|high|low|rising|ebbing|coming\s+in|going\s+out))\b`, { tie: 'tide', tied: 'tide' }),
  { ...saRule(String.raw`\bW\b`, { tie: 'tide', tied: 'tide' }), notAfter: saOnlyAfter(String.raw`high|low|rising|ebb|ebbing|flood|spring|neap|incoming|outgoing|turning|turn\s+of\s+the|against\s+the|with\s+the`) },
  // to / too / two
  {
    ...saRule(String.raw`\bW\s+(?:the|a|an|my|his|her|their|our|your|him|them|me|us|be|go|see|do|get|make|take|know|say|find|think|come|leave|stay|tell|give|keep)\b`, { too: 'to', two: 'to' }),
    notAfter: saOnlyAfter(String.raw`went|go|goes|going|gone|came|come|comes|coming|walked|ran|listen|listened|listening|according|due|next|used|wanted|want|wants|ought|able|tried|try|trying|decided|decide|hoped|hope|have|has|had|need|needed|needs|began|begin|started|start|seemed|seem|seems|back|up|down|close|closer|belonged|belongs|belong|return|returned|turned|spoke|speak|talked|talk|said|wrote|write|write\s+back|as|like|love|loved|refused|promised|expected|used`),
  },
  { ...saRule(String.raw`\bW\s+(?:late|soon|early|much|many|far|big|small|tired|young|old|busy|good|bad|hot|cold|little|high|low|weak|strong|afraid|scared|proud|ill|sick)\b`, { to: 'too' }), notAfter: saOnlyAfter(String.raw`is|was|were|are|be|been|it['\u2019]s|that['\u2019]s|far|much|way|all|was\s+not|was\s+far|were\s+far|am|i['\u2019]m|you['\u2019]re|he['\u2019]s|she['\u2019]s|we['\u2019]re|they['\u2019]re|seemed|felt|looked`) },
  { ...saRule(String.raw`\bW(?=\s*[.!?])`, { to: 'too', two: 'too' }), notAfter: saOnlyAfter(String.raw`(?:and|love|miss|want|like|thank|with)\s+(?:you|me|us|them|him|her)|me|i\s+do|i\s+did|i\s+am|i['\u2019]m`) },
  saRule(String.raw`\bW\s+(?:hundred|thousand|million|dozen|o['\u2019]clock|years\s+ago|weeks\s+ago|days\s+ago|months\s+ago|hours\s+ago|or\s+three|of\s+(?:us|them|the\s+(?:boys|girls|men|women|children|brothers|sisters)))\b`, { to: 'two', too: 'two' }),
  saRule(String.raw`\b(?:one)\s+or\s+W\b`, { to: 'two', too: 'two' }),
  // toe / tow: toe the line; in tow, a tow truck.
  saRule(String.raw`\bW\s+the\s+(?:party\s+)?line\b`, { tow: 'toe', towed: 'toed', towing: 'toeing', tows: 'toes' }),
  { ...saRule(String.raw`\bW\b`, { toe: 'tow' }), notAfter: saOnlyAfter(String.raw`in`) },
  saRule(String.raw`\bW\s+(?:truck|trucks|rope|ropes|path|bar|line|away|zone)\b`, { toe: 'tow' }),
  // told / tolled: the bell tolled; told someone.
  { ...saRule(String.raw`\bW(?=\s*[.,;!]|\s+(?:midnight|noon|the\s+hour|for|twelve|one|two|three|four|five|six|seven|eight|nine|ten|eleven|mournfully|slowly|solemnly|dully)\b)`, { told: 'tolled' }), notAfter: saOnlyAfter('bell|bells|clock') },
  saRule(String.raw`\bW\s+(?:${SA_QZ_OBJECT})\s+(?:that|to|about|the|a|what|how|why|so|not|of)\b`, { tolled: 'told' }),
  // trader / traitor: a traitor to the cause; a fur trader.
  saRule(String.raw`\bW\s+to\s+(?:his|her|their|my|our|your|the)\s+(?:country|king|queen|cause|class|people|kind|race|crown|party|friends?|family)\b`, { trader: 'traitor', traders: 'traitors' }),
  { ...saRule(String.raw`\bW\b`, { traitor: 'trader', traitors: 'traders' }), notAfter: saOnlyAfter('fur|horse|wine|slave|stock|market|day|spice|silk|tea|cloth|rag|junk') },
  // tried / trite: tried and true; a trite remark.
  saRule(String.raw`\bW\s+and\s+(?:true|tested)\b`, { trite: 'tried' }),
  saRule(String.raw`\bW\s+(?:phrase|phrases|saying|sayings|expression|expressions|cliche|cliché|clichés|cliches|remark|remarks|sentiment|sentiments|platitude|platitudes)\b`, { tried: 'trite' }),
  // troop / troupe: a theatre troupe; troops marching.
  { ...saRule(String.raw`\bW\b`, { troop: 'troupe', troops: 'troupes' }), notAfter: saOnlyAfter(String.raw`acting|dance|dancing|theatre|theater|theatrical|circus|comedy|travelling|traveling|touring|ballet|opera|puppet|acrobatic`) },
  saRule(String.raw`\bW\s+(?:marched|advanced|withdrew|retreated|landed|were\s+deployed|opened\s+fire|were\s+stationed)\b`, { troupes: 'troops', troupe: 'troop' }),
  { ...saRule(String.raw`\bW\b`, { troupes: 'troops', troupe: 'troop' }), notAfter: saOnlyAfter(String.raw`enemy|cavalry|army|british|french|american|german|scout|scouts|boy\s+scout|girl\s+scout|federal|government|ground|allied|shock`) },
  // trooper / trouper: swearing like a trooper, a state trooper; a real trouper.
  { ...saRule(String.raw`\bW\b`, { trouper: 'trooper', troupers: 'troopers' }), notAfter: saOnlyAfter(String.raw`(?:swear|swears|swore|swearing|cursed|curse|cursing)\s+like\s+a|state|cavalry|storm`) },
  // udder / utter, udderly / utterly
  saRule(String.raw`\bW\s+(?:nonsense|madness|chaos|despair|disbelief|silence|fool|rubbish|astonishment|contempt|horror|disgust|failure|darkness|stillness|confusion|ruin|misery|exhaustion|amazement|devastation|shock)\b`, { udder: 'utter' }),
  saRule(String.raw`\bW\b`, { udderly: 'utterly' }),
  { ...saRule(String.raw`\bW\b`, { utter: 'udder', utters: 'udders' }), notAfter: saOnlyAfter(String.raw`(?:cow|cow['\u2019]s|goat|goat['\u2019]s|sheep['\u2019]s|swollen|full|the\s+cow['\u2019]s)`) },
  // uncharted / unchartered
  saRule(String.raw`\bW\s+(?:territory|territories|waters|seas|sea|lands|land|regions|ground|islands?|space)\b`, { unchartered: 'uncharted' }),
  // undo / undue: undue influence; undoing a knot.
  saRule(String.raw`\bW\s+(?:influence|pressure|stress|hardship|attention|haste|alarm|concern|burden|delay|harm|weight|emphasis|interference|familiarity|anxiety|fuss|risk)\b`, { undo: 'undue' }),
  saRule(String.raw`\bW\s+(?:the|his|her|their|my|your|it|this|that|what|all|every)\b`, { undue: 'undo' }),
  // upmost / utmost
  saRule(String.raw`\bW\s+(?:importance|respect|care|confidence|urgency|caution|discretion|seriousness|sincerity|gravity|regard|secrecy|concern|consideration|contempt)\b`, { upmost: 'utmost' }),
  { ...saRule(String.raw`\bW\b`, { upmost: 'utmost' }), notAfter: saOnlyAfter(String.raw`(?:do|did|does|doing|try|tried|tries|trying)\s+(?:my|his|her|their|our|your|one['\u2019]s)|to\s+the`) },
  // vailed / veiled
  saRule(String.raw`\bW\s+(?:threat|threats|reference|references|insult|insults|hint|hints|warning|warnings|criticism|attempt|attack|allusion|sarcasm|contempt|hostility)\b`, { vailed: 'veiled' }),
  { ...saRule(String.raw`\bW\b`, { vailed: 'veiled' }), notAfter: saOnlyAfter('thinly|heavily|barely|lightly|partly') },
  // vain / vein: in vain; in the same vein, a jugular vein.
  { ...saRule(String.raw`\bW${SA_QZ_END}`, { vein: 'vain' }), notAfter: saOnlyAfter(String.raw`in|all\s+in|not\s+in|was\s+in|were\s+in`) },
  { ...saRule(String.raw`\bW\b`, { vain: 'vein', vains: 'veins' }), notAfter: saOnlyAfter(String.raw`(?:in|of)\s+(?:the\s+same|a\s+similar|this|that|a\s+lighter|a\s+different|similar|the\s+same\s+general)|jugular|varicose|blue|throbbing|pulsing|main`) },
  // vale / veil: a veil of secrecy; a vale of tears.
  saRule(String.raw`\bW\s+of\s+(?:secrecy|mystery|silence|darkness|ignorance|smoke|mist)\b`, { vale: 'veil' }),
  saRule(String.raw`\bW\s+of\s+tears\b`, { veil: 'vale' }),
  { ...saRule(String.raw`\bW\b`, { vale: 'veil', vales: 'veils' }), notAfter: saOnlyAfter(String.raw`bridal|wedding|widow['\u2019]s|lace|thin|black\s+lace`) },
  // vary / very
  { ...saRule(String.raw`\bW\s+(?:much|well|good|bad|nice|kind|little|few|many|happy|sorry|glad|pleased|sure|true|long|old|young|pretty|beautiful|difficult|important|fond|tired|quiet|large|small|different|same|best|first|last|own)\b`, { vary: 'very' }), notAfter: /\b(?:must|may|might|can|could|will|would|shall|should|to|does|do|did|often|not|greatly)\s+$/i },
  { ...saRule(String.raw`\bW\s+(?:from|widely|considerably|greatly|according|enormously)\b`, { very: 'vary' }), notAfter: saOnlyAfter(String.raw`may|might|can|could|would|will|to|tend\s+to|tends\s+to|often|does|do|did|did\s+not|does\s+not|seemed\s+to|seem\s+to|prices|opinions|views|tastes`) },
  // vial / vile: a vial of poison; a vile smell.
  saRule(String.raw`\bW\s+of\s+(?:poison|blood|medicine|liquid|laudanum|perfume|holy\s+water|acid|potion|tincture|oil|salts)\b`, { vile: 'vial', viles: 'vials' }),
  saRule(String.raw`\bW\s+(?:creature|creatures|man|men|woman|women|thing|things|smell|smells|taste|stench|odour|odor|language|wretch|villain|lies|slander|temper)\b`, { vial: 'vile' }),
  // vice versa / visa versa
  saRule(String.raw`\bW\b`, { 'visa versa': 'vice versa', 'visa-versa': 'vice versa', 'vica versa': 'vice versa' }),
  // view / you: a point of view.
  saRule(String.raw`\b(?:point|points)\s+of\s+W\b`, { you: 'view' }),
  // vis-à-vis / visa vie
  saRule(String.raw`\bW\b`, { 'visa vie': 'vis-à-vis', 'visa-vie': 'vis-à-vis', 'viz a viz': 'vis-à-vis', 'vis a vie': 'vis-à-vis' }),
  // voilà / walla: "and voilà!"
  { ...saRule(String.raw`\bW\b(?![-\u2010\u2011\s]*walla\b)`, { walla: 'voilà', wallah: 'voilà', wala: 'voilà', viola: 'voilà' }), notAfter: saOnlyAfter(String.raw`and|and\s+then|then`) },
  { ...saRule(String.raw`\b(Walla)(?=\s*!)`, { walla: 'voilà' }, 'g') },
  // wail / whale: a whale of a time; wailing and moaning.
  saRule(String.raw`\bW\s+of\s+a\s+(?:time|good\s+time|fellow|job|story)\b`, { wail: 'whale' }),
  { ...saRule(String.raw`\bW\b`, { whale: 'wail', whaled: 'wailed', whaling: 'wailing' }), notAfter: saOnlyAfter(String.raw`began\s+to|started\s+to|begin\s+to|start\s+to|weep\s+and|wept\s+and|weeping\s+and|moan\s+and|moaned\s+and|moaning\s+and|cry\s+and|cried\s+and|crying\s+and|began|started`) },
  saRule(String.raw`\bW\s+of\s+(?:the|a)\s+(?:siren|sirens|banshee|bagpipes|child|baby|infant|wind|mourners?)\b`, { whale: 'wail' }),
  // waist / waste, waisted / wasted, waistline / wasteline
  saRule(String.raw`\bW\s+of\s+(?:time|money|space|effort|energy|breath|talent|a\s+(?:life|day|good|perfectly))\b`, { waist: 'waste' }),
  saRule(String.raw`\bW\s+(?:land|lands|water|basket|baskets|paper|bin|bins|disposal|pipe|ground|product|products)\b`, { waist: 'waste', waists: 'wastes' }),
  { ...saRule(String.raw`\bW\b`, { waist: 'waste' }), notAfter: saOnlyAfter(String.raw`(?:go|goes|going|gone|went|run|ran|running|lay|laid|laying|left\s+to|let\s+it\s+go)\s+to|such\s+a|what\s+a|complete|total|utter`) },
  saRule(String.raw`\bW(?=[-\u2010\u2011\s](?:deep|high|band|bands|coat|coats|line|lines)\b)`, { waste: 'waist' }),
  { ...saRule(String.raw`\bW\b`, { waste: 'waist', wastes: 'waists' }), notAfter: saOnlyAfter(String.raw`(?:around|round|about|at|to|encircled|encircling|circled|circling|her\s+slim|his\s+thick)\s+(?:her|his|my|their|your|the)|slim|slender|narrow|tiny|thick|trim`) },
  saRule(String.raw`\bW\s+(?:time|effort|money|no\s+time|energy|(?:his|her|their|my|our|the|a)\s+(?:time|life|lives|money|chance|opportunity|breath|youth|talents?|efforts?|day|evening))\b`, { waisted: 'wasted' }),
  { ...saRule(String.raw`\bW\b`, { waisted: 'wasted' }), notAfter: saOnlyAfter(String.raw`(?:was|were|is|are|be|been|all|it['\u2019]s)\s+(?:a\s+)?|completely|totally|utterly`) },
  saRule(String.raw`\b(?:(?:high|low|narrow|slim|small|wasp|thin|slender|long|short)[-\u2010\u2011])W\b`, { wasted: 'waisted' }),
  saRule(String.raw`\bW\b`, { wasteline: 'waistline', wastelines: 'waistlines' }),
  // wait / weight: losing weight, pulling one's weight; waiting a minute.
  { ...saRule(String.raw`\bW\b`, { wait: 'weight' }), notAfter: saOnlyAfter(String.raw`(?:lose|lost|losing|loses|gain|gained|gaining|gains|put\s+on|putting\s+on|puts\s+on)(?:\s+(?:some|a\s+little|so\s+much|the|a\s+lot\s+of|any))?|(?:pull|pulls|pulled|pulling)\s+(?:his|her|their|your|my|our|its)(?:\s+own)?|dead|excess`) },
  saRule(String.raw`\bW\s+(?:loss|gain|lifting|lifter|lifters|training|watchers)\b`, { wait: 'weight' }),
  saRule(String.raw`\bW\s+(?:until|till|a\s+(?:minute|moment|second|sec|bit|while)|for\s+(?:me|him|her|them|us|it|you))\b`, { weight: 'wait', weighted: 'waited', weighting: 'waiting' }),
  { ...saRule(String.raw`\bW\b`, { weight: 'wait', weights: 'waits' }), notAfter: saOnlyAfter(String.raw`can['\u2019]t|cannot|couldn['\u2019]t|lie\s+in|lay\s+in|lying\s+in|laid\s+in|please`) },
  // waive / wave, waived / waved, waiver / waver
  saRule(String.raw`\bW\s+(?:goodbye|good-bye|hello|farewell|at|to|back|(?:his|her|their|a)\s+(?:hand|hands|arm|arms|handkerchief|hat|flag|wand|fist|sword|stick))\b`, { waive: 'wave', waived: 'waved', waiving: 'waving', waives: 'waves' }),
  saRule(String.raw`\bW\s+(?:(?:the|a|his|her|their|all|any)\s+)?(?:fee|fees|charges|requirement|requirements|penalty|penalties|rights|immunity|privilege|privileges|rule|debt|claim|(?:his|her|their|the)\s+right\s+to)\b`, { wave: 'waive', waved: 'waived', waving: 'waiving', waves: 'waives' }),
  { ...saRule(String.raw`\bW\b`, { waiver: 'waver', waivered: 'wavered', waivering: 'wavering', waivers: 'wavers' }), notAfter: saOnlyAfter(String.raw`not|never|didn['\u2019]t|did\s+not|doesn['\u2019]t|began\s+to|started\s+to|to|would|will|might|voice|resolve|courage|faith|smile`) },
  saRule(String.raw`\bW\b`, { waivered: 'wavered', waivering: 'wavering' }),
  { ...saRule(String.raw`\bW\b`, { waver: 'waiver', wavers: 'waivers' }), notAfter: saOnlyAfter(String.raw`(?:sign|signed|signs|signing)\s+(?:a|the|this|that)|liability`) },
  // wander / wonder: I wonder whether; wandering off.
  saRule(String.raw`\bW\s+(?:if|whether|why|how|who|what\s+(?:he|she|they|it|i|we|you))\b`, { wander: 'wonder', wandered: 'wondered', wandering: 'wondering', wanders: 'wonders' }),
  { ...saRule(String.raw`\bW\b`, { wander: 'wonder', wanders: 'wonders' }), notAfter: saOnlyAfter(String.raw`no|small|little|wide-eyed|(?:a|the)\s+(?:seven|eighth)`) },
  saRule(String.raw`\bW\s+(?:off|away|aimlessly)\b`, { wonder: 'wander', wondered: 'wandered', wondering: 'wandering', wonders: 'wanders' }),
  // wangle / wrangle: wrangling cattle; wangling an invitation.
  saRule(String.raw`\bW\s+(?:cattle|horses|cows|steers|sheep|children|kids)\b`, { wangle: 'wrangle', wangled: 'wrangled', wangling: 'wrangling' }),
  saRule(String.raw`\bW\s+(?:an?\s+)?(?:invitation|invite|ticket|tickets|place|seat|job|promotion|pass|loan)\b`, { wrangle: 'wangle', wrangled: 'wangled', wrangling: 'wangling' }),
  // ware / wear: wearing a dress; selling wares.
  { ...saRule(String.raw`\bW\s+(?:a|the|his|her|their|my|it|that|this)\b(?!\s+(?:is|was))`, { ware: 'wear' }), notAfter: saOnlyAfter(SA_QZ_MODAL) },
  { ...saRule(String.raw`\bW\b`, { wears: 'wares' }), notAfter: saOnlyAfter(String.raw`(?:sold|selling|sell|sells|peddle|peddled|peddling|hawk|hawked|hawking|displayed|display|displaying|displays|cried|crying)\s+(?:his|her|their|the|its)`) },
  // warn / worn: worn out, well-worn; warn someone.
  { ...saRule(String.raw`\bW\s+(?:out|thin|down|off|smooth)\b`, { warn: 'worn' }), notAfter: saOnlyAfter(String.raw`was|were|had|has|have|been|is|are|looked|looks|felt|feel|seemed|seems|all|so|too|quite|completely|utterly|being|get|got`) },
  saRule(String.raw`\bwell[-\u2010\u2011\s]W\b(?!\s+(?:me|him|her|them|us|you|it|that|of|against)\b)`, { warn: 'worn' }),
  { ...saRule(String.raw`\bW\s+(?:${SA_QZ_OBJECT})\s+(?:about|of|that|not|against|off)\b`, { worn: 'warn' }), notAfter: saOnlyAfter(String.raw`${SA_QZ_MODAL}|${SA_QZ_SUBJECT}|better|better\s+not`) },
  // we're / were / where
  saRule(String.raw`\b(Were)\s+(?=(?:going|gonna|coming|leaving|getting|trying|doing|having|taking|almost|nearly|just|finally|still|all\s+(?:going|gonna|here|set)|not\s+(?:going|gonna|leaving))\b)`, { were: "we're" }, 'g'),
  { ...saRule(String.raw`\bW\b`, { "we're": 'were' }), notAfter: saOnlyAfter(String.raw`they|you|there|these|those|which|who|it|if\s+it|if\s+they|as\s+if\s+(?:they|it|you)`) },
  { ...saRule(String.raw`\bW\s+(?:is|are|was|did|do|does|were|have|has|had)\s+(?:you|he|she|they|it|i|we|the|my|your|his|her|our|their)\b`, { "we're": 'where', were: 'where' }), notAfter: /\b(?:we|they|you|there|who|which|that|these|those|it|if|as|they|so|than|both|all)\s+$/i },
  saRule(String.raw`\b(Where)\s+(?=(?:gonna|going\s+to\s+(?:be|have|get|go|need|make)|not\s+(?:going|gonna))\b)`, { where: "we're" }, 'g'),
  { ...saRule(String.raw`\bW\s+(?:going|not|all|both|never|always|very|so|too|at|in|on|the|a|late|right|wrong|married|sitting|standing|walking|talking)\b`, { where: 'were' }), notAfter: saOnlyAfter(String.raw`they|we|you\s+(?=)|there|these|those`) },
  // weak / week: last week; weak at the knees.
  { ...saRule(String.raw`\bW(?=\s*[.,;!?]|\s+(?:ago|later|before|after|or\s+so|off|away|long|from|earlier)\b)`, { weak: 'week', weaks: 'weeks' }), notAfter: saOnlyAfter(String.raw`last|next|per|every|each|one|two|three|four|five|six|seven|eight|nine|ten|a\s+few|several|this|that|the\s+following|the\s+previous|the\s+same`) },
  saRule(String.raw`\bW\s+at\s+the\s+knees\b`, { week: 'weak' }),
  { ...saRule(String.raw`\bW(?=\s*[.,;!?]|\s+(?:and|with|from)\b)`, { week: 'weak' }), notAfter: saOnlyAfter(String.raw`felt|feel|feels|feeling|too|rather|grew|grown|growing|seemed|look|looked|far\s+too`) },
  // weather / whether: whether or not, wondering whether; the weather.
  { ...saRule(String.raw`\bW\b(?!\s+(?:report|forecast|forecasts|vane|permitting|was|is|had|has|turned|changed|held|would|will|of|in|be|and|to))`, { weather: 'whether' }), notAfter: saOnlyAfter(String.raw`wonder|wondered|wondering|wonders|know|knew|known|knowing|ask|asked|asking|asks|decide|decided|deciding|unsure|sure|doubt|doubted|doubtful|question|matter|see|tell|consider|considered|considering|as\s+to|regardless\s+of|irrespective\s+of|not\s+sure|uncertain\s+(?:as\s+to)?`) },
  saRule(String.raw`\bW\s+(?:forecast|forecasts|permitting|report|reports|vane|vanes)\b`, { whether: 'weather' }),
  { ...saRule(String.raw`\bW\b(?!\s+(?:or|to|it|he|she|they|i|we|you|the|a|this|that|there|his|her|their|any))`, { whether: 'weather' }), notAfter: saOnlyAfter(String.raw`(?:the|bad|good|fine|cold|hot|wet|stormy|foul|nice|warm|rainy|fair|rough|dry|winter|summer|inclement|wintry|this|such|fine\s+spring|mild)`) },
  // were / where: where are you; they were.
  { ...saRule(String.raw`\bW\b`, { where: 'were' }), notAfter: saOnlyAfter(String.raw`if\s+(?:i|he|she|it)|as\s+if\s+(?:i|he|she|it)|as\s+it`) },
  // wet / whet: whet the appetite.
  saRule(String.raw`\bW\s+(?:(?:${SA_QZ_POSSESSIVE}|our)\s+)?appetites?\b`, { wet: 'whet', wetted: 'whetted', wets: 'whets', wetting: 'whetting' }),
  { ...saRule(String.raw`\bW\b`, { whet: 'wet' }), notAfter: saOnlyAfter(String.raw`soaking|dripping|sopping|wringing|soaked\s+and|cold\s+and|tired\s+and|all|got|get|getting`) },
  saRule(String.raw`\bW\s+(?:the\s+bed|himself|herself|themselves|myself|through|with\s+(?:rain|sweat|tears|dew|blood))\b`, { whet: 'wet', whetted: 'wet' }),
  // wheel barrel / wheelbarrow
  saRule(String.raw`\bW\b`, { 'wheel barrel': 'wheelbarrow', wheelbarrel: 'wheelbarrow', 'wheel barrels': 'wheelbarrows', wheelbarrels: 'wheelbarrows' }),
  // which / witch: a wicked witch; in which.
  { ...saRule(String.raw`\bW\b`, { which: 'witch', whiches: 'witches' }), notAfter: saOnlyAfter(String.raw`a|wicked|hedge|kitchen|the\s+wicked`) },
  saRule(String.raw`\bW(?=[-\u2010\u2011\s](?:hunt|hunts|hunter|hunters|hunting|craft|doctor|doctors|trials?|hazel|burning|burnings)\b)`, { which: 'witch' }),
  { ...saRule(String.raw`\bW\s+(?=(?:he|she|they|I|we|you|it|the|his|her|their|my|our|your|case)\b)`, { witch: 'which' }), notAfter: saOnlyAfter('in|of|by|for|to|from|on|at|with') },
  saRule(String.raw`\bW\s+(?:one|way|ones)\b(?=\s*[?])`, { witch: 'which' }),
  // while / wild: worth one's while; driving someone wild.
  { ...saRule(String.raw`\bW\b`, { wild: 'while' }), notAfter: saOnlyAfter(String.raw`worth\s+(?:your|his|her|their|my|our|one['\u2019]s)`) },
  { ...saRule(String.raw`\bW(?=\s*[.,;!?]|\s+with\b)`, { while: 'wild' }), notAfter: saOnlyAfter(String.raw`(?:drive|drives|drove|driven|driving)\s+(?:me|him|her|them|us|you)|(?:went|go|goes|going|gone|run|ran|running|runs)`) },
  // whirled / world: the world war; the room whirled around.
  saRule(String.raw`\bW\s+(?:war|wars|wide|peace|record|records|champion|champions|cup|series|famous|class|view|leaders?|order|stage|tour|history)\b`, { whirled: 'world' }),
  { ...saRule(String.raw`\bW\s+(?:around|round|about|away)\b`, { world: 'whirled' }), notAfter: saOnlyAfter(String.raw`she|he|it|they|i|we|room|head|thoughts|mind|snow|leaves|dust`) },
  // whit / wit: at one's wits' end; not a whit.
  saRule(String.raw`\bW\s+end\b`, { "whit's": "wit's", "whits'": "wits'", whits: "wits'", "whits's": "wits'", "wits": "wits'" }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:better|less|more|different|the\s+worse|worse|of\s+(?:it|difference)|wiser)\b)`, { wit: 'whit' }), notAfter: saOnlyAfter(String.raw`not\s+a|not\s+one|no|every|one`) },
  // who's / whose: whose turn; who's there.
  saRule(String.raw`\bW\s+(?:car|house|idea|fault|turn|book|name|side|job|voice|hand|room|money|son|daughter|wife|husband|mother|father|child|children|friend|horse|dog|letter|place|responsibility|coat|hat)\b`, { "who's": 'whose', whos: 'whose' }),
  saRule(String.raw`\bW\s+(?:going|coming|there|been|got|gonna|a|an|the|that(?=\s*\?)|this(?=\s*\?)|it(?=\s*\?))\b`, { whose: "who's" }),
  // whoa / woe: woe is me; whoa there.
  saRule(String.raw`\bW\s+is\s+me\b`, { whoa: 'woe', whoe: 'woe' }),
  saRule(String.raw`\bW(?=\s+(?:there|boy|girl|horse|horsey|slow\s+down|steady|easy)\b)`, { woe: 'whoa', whoe: 'whoa' }),
  // wildfire / wildflowers: spreading like wildfire.
  { ...saRule(String.raw`\bW\b`, { wildflowers: 'wildfire', 'wild flowers': 'wildfire', wildfires: 'wildfire' }), notAfter: saOnlyAfter(String.raw`(?:spread|spreads|spreading|went\s+round|went\s+around|caught\s+on)\s+like`) },
  // wing / wink: not sleeping a wink; winging it.
  { ...saRule(String.raw`\bW\b`, { wing: 'wink' }), notAfter: saOnlyAfter(String.raw`(?:sleep|slept|sleeping|get|got|getting|catch|caught)\s+a|forty`) },
  { ...saRule(String.raw`\bW\s+it\b`, { wink: 'wing', winked: 'winged', winking: 'winging' }), notAfter: saOnlyAfter(String.raw`just|have\s+to|had\s+to|will|i['\u2019]ll|we['\u2019]ll|to|going\s+to|gonna|we|i|they`) },
  // worse comes to worse / worst comes to worst
  saRule(String.raw`\bW\b`, { 'worse comes to worse': 'worst comes to worst', 'worse comes to worst': 'worst comes to worst', 'worst comes to worse': 'worst comes to worst' }),
  // worth wild / worthwhile
  saRule(String.raw`\bW\b`, { 'worth wild': 'worthwhile', worthwild: 'worthwhile' }),
  // wreak / wreck: a nervous wreck; wreaking havoc is above.
  { ...saRule(String.raw`\bW\b`, { wreak: 'wreck', wreaks: 'wrecks' }), notAfter: saOnlyAfter(String.raw`nervous|a\s+(?:complete|total|physical|emotional)|train|car|ship`) },
  // yin / ying: yin and yang.
  saRule(String.raw`\bW(?=\s+and\s+yang\b|[-\u2010\u2011]yang\b)`, { ying: 'yin' }),
  // yoke / yolk: an egg yolk; the yoke of oppression.
  { ...saRule(String.raw`\bW\b`, { yoke: 'yolk', yokes: 'yolks' }), notAfter: saOnlyAfter(String.raw`egg|eggs|the\s+egg|runny|golden|beaten|separate\s+the|the\s+yellow`) },
  saRule(String.raw`\bW\s+of\s+(?:oppression|tyranny|slavery|bondage|servitude|the\s+oppressor|colonial|foreign|marriage|duty)\b`, { yolk: 'yoke' }),
  // yore / your: days of yore; "yore" anywhere else is "your".
  { ...saRule(String.raw`\bW\s+(?:own|mother|father|house|name|life|hands|eyes|wife|husband|friend|friends|head|face|heart|mind|sister|brother|son|daughter|family|fault|turn|way|time|money)\b`, { yore: 'your' }), notAfter: /\bof\s+$/i },
  { ...saRule(String.raw`\bW\b`, { your: 'yore' }), notAfter: saOnlyAfter(String.raw`days\s+of|times\s+of|tales\s+of|legends\s+of`) },
  // you're / your
  saRule(String.raw`\bW\s+(?:a|an|the|gonna|going\s+to\s+(?:be|have|get|go|need|do|make|see|find|love|hate|like)|not\s+(?:going\s+to|gonna|a|an|the|allowed|supposed|listening|serious|alone|welcome|even|my|his|her|their|our)|kidding\s+me|welcome\s+to\s+(?:come|stay|use|join|borrow|it|them|have|take|try))\b`, { your: "you're", yur: "you're", youre: "you're" }),
  { ...saRule(String.raw`\b(Your)\s+(?:welcome|right|wrong|kidding|joking|lying|crazy|mad)(?=\s*[.!,]|\s+about)`, { your: "you're" }, 'g') },
  saRule(String.raw`\bW\s+(?:own|mother|father|house|car|name|life|hands|eyes|wife|husband|friend|friends|head|hair|room|turn|fault|money|family|sister|brother|son|daughter|face|heart|job|parents|children|phone|bag|coat|hat|shoes|birthday|honour|honor|majesty|highness|lordship|ladyship|grace)\b`, { "you're": 'your' }),
];
