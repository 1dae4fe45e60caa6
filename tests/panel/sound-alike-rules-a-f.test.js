'use strict';
// The hand-written sound-alike rules from "a lot / allot" to "friar / fryer":
// for every pair, sentences where a rule finds the wrong word (the word and
// its fix written [wrong→fix], the sentence read back after the fix) and
// sentences using the words rightly where no rule may fire, among them the
// sentences each guard is there for.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);

function ruleFindings(text) {
  const found = page.get('saRuleFindings')(page.get('SOUND_ALIKE_RULES_A_F'), text, page.get('saBookApostrophe')(text), false).found;
  return plain(found);
}

// "I have [allot→a lot] of friends." gives the text, the word's place, its key and the fixed text.
function marked(sentence) {
  const m = /\[([^\]→]+)→([^\]]+)\]/.exec(sentence);
  assert.ok(m, `no [wrong→fix] in ${sentence}`);
  const text = sentence.slice(0, m.index) + m[1] + sentence.slice(m.index + m[0].length);
  const fixed = sentence.slice(0, m.index) + m[2] + sentence.slice(m.index + m[0].length);
  const key = `${m[1].toLowerCase()} \u2192 ${m[2].toLowerCase()}`;
  return { text, start: m.index, end: m.index + m[1].length, key, fixed };
}

// [pair, sentences with the slip marked, sentences where nothing is found]
const CASES = [
  ['a lot / allot', ['She had [allot→a lot] of friends in town.', 'Thanks [allot→a lot] for the loan.', 'The board will [a lot→allot] each family a plot.'],
    ['The council had to allot of its land a share to each farm.', 'It came to a lot each month.']],
  ['a part / apart', ['The old chair fell [a part→apart] at last.', 'She wanted to be [apart→a part] of the family.'],
    ['He played a part in the scheme.', 'They lived miles apart.', 'There came a part where the road was flooded.']],
  ['accept / except', ['I gladly [except→accept] the invitation.', 'Everyone [accept→except] him had gone.'],
    ['All were there except the invitation cards.', 'I accept the offer.']],
  ['ado / to do', ['Without further [to do→ado], they began.', 'It was much [to do→ado] about nothing.'],
    ['There was much to do before dinner.', 'Much ado about the ball was made.']],
  ['advice / advise', ['He gave me some good [advise→advice].', 'I would [advice→advise] you to leave.'],
    ['Let me advise you to wait.', 'She took his advice.', 'Do as the doctors advise him.']],
  ['aerie / airy', ['The eagle\'s [airy→aerie] was high on the crag.', 'The room was light and [aerie→airy].'],
    ['An airy room looked over the lawn.']],
  ['affect / effect', ['It had no [affect→effect] on him.', 'The new rule comes into [affect→effect] today.', 'Side [affects→effects] were rare.'],
    ['Her flat affect on the ward worried the nurses.', 'The music will affect him deeply.']],
  ['affected / effected', ['He was deeply [effected→affected] by the news.'], ['The change was effected by a new law.']],
  ['affecting / effecting', ['It was a greatly [effecting→affecting] scene.'], ['He was effecting his escape.']],
  ['affects / effects', ['The cold [effects→affects] me badly.', 'The side [affects→effects] were mild.'], ['Her effects were sent home.', 'It affects us all.']],
  ['age / edge', ['She sat on the [age→edge] of her seat.', 'It was the cutting [age→edge] of science.', 'He left home at the [edge→age] of twelve.'],
    ['At the age of twelve he left.', 'At the edge of the wood stood a hut.']],
  ['ail / ale', ['What [ales→ails] you, child?', 'He drank a pint of [ail→ale].'], ['What ails her?', 'The ale was warm.']],
  ['air / err', ['To [air→err] is human.', 'Better to [air→err] on the side of caution.', 'They walked in the open [err→air].'],
    ['She aired the rooms.', 'To err on the side of mercy is wise.']],
  ['airs / errs', ['He [airs→errs] on the side of caution.', 'She put on [errs→airs] at the ball.', 'All her [errs→airs] and graces were gone.'],
    ['He errs often.', 'She had airs enough.']],
  ['aisle / isle', ['She walked down the [isle→aisle] on his arm.', 'I took an [isle→aisle] seat.', 'He was cast away on a desert [aisle→isle].'],
    ['We sailed to the Isle of Skye.', 'The aisle was full of flowers.']],
  ['albeit / all be it', ['He came, [all be it→albeit] slowly.'], ['He came, albeit slowly.', 'You will all be it, in time.']],
  ['allotted / alotted', ['Each had his [alotted→allotted] share.'], ['Each had his allotted share.']],
  ['allowed / aloud', ['She read the letter [allowed→aloud].', 'He is not [aloud→allowed] to go.'],
    ['She read aloud to him.', 'He was not allowed to go.', 'He said allowed him nothing.']],
  ['altar / alter', ['They stood at the [alter→altar] rail.', 'He was an [alter→altar] boy.', 'It was his [altar→alter] ego.', 'Nothing could [altar→alter] the plan.'],
    ['She knelt at the altar.', 'Nothing could alter the plan.']],
  ['and / in', ['It was, by [in→and] large, a success.', 'She loved rock [in→and] roll.', 'He writes once [and→in] a while.'],
    ['Come in and sit.', 'By and large it was fine.']],
  ['and / of', ['All [and→of] a sudden she laughed.', 'They went to [of→and] fro.'], ['All of a sudden he rose.', 'He walked to and fro.']],
  ['anecdote / antidote', ['There was no [anecdote→antidote] to the poison.', 'He told an [antidote→anecdote] about the war.'],
    ['He told an anecdote.', 'The antidote worked.']],
  ['another words / in other words', ['[Another words→In other words], he lied.'], ['In other words, he lied.', 'She said another word.']],
  ['ant / aunt', ['My [ant→aunt] and uncle came.', 'We saw an [aunt→ant] hill.'], ['My aunt came.', 'An ant crawled by.']],
  ['arc / ark', ['Two by two they entered Noah\'s [arc→ark].', 'The story [ark→arc] was weak.'], ['The ball flew in an arc.']],
  ['arrow / narrow', ['He kept to the straight and [arrow→narrow].', 'He had a bow and [narrow→arrow].'], ['The path was narrow.', 'A bow and arrow hung there.']],
  ['aspersions / dispersions', ['Do not cast [dispersions→aspersions] on her.'], ['The dispersion of the crowd was slow.']],
  ['assault / insult', ['That would add [assault→insult] to injury.', 'He was charged with [insult→assault] and battery.'], ['It was an insult.']],
  ['asterisk / astrick', ['Mark it with an [astrick→asterisk].'], ['Mark it with an asterisk.']],
  ['away / aweigh', ['Anchors [away→aweigh]!', 'He ran far [aweigh→away].'], ['He ran far away.', 'They threw the anchors away into the sea.']],
  ['b-line / beeline', ['He made a [b-line→beeline] for the door.'], ['He made a beeline for the door.']],
  ['back / beck', ['She was at his [back→beck] and call.', 'He paced [beck→back] and forth.'], ['Come back and call me.']],
  ['bacon / beacon', ['She was a [bacon→beacon] of hope.', 'We had [beacon→bacon] and eggs.'], ['The beacon burned.']],
  ['bail / bale', ['He carried a [bail→bale] of hay.', 'They paid to [bale→bail] him out.'],
    ['He was out on bail.', 'The rising sea forbade all attempts to bale out the boat.']],
  ['bailing / baling', ['We ran out of [bailing→baling] twine.'], ['They were bailing water.']],
  ['baited / bated', ['We waited with [baited→bated] breath.', 'He [bated→baited] the hook.'], ['He baited the trap.']],
  ['bald / bold', ['A [bold→bald] eagle circled.', 'He walked in as [bald→bold] as brass.'], ['He was bold.', 'He was bald.']],
  ['balling / bawling', ['She was [balling→bawling] her eyes out.', 'He was [bawling→balling] his fists.'], ['She was bawling.']],
  ['bare / bear', ['Please [bare→bear] with me.', 'He walked in [bear→bare] feet.', '[Bare→Bear] in mind what I said.'], ['The trees stood bare.', 'A bear ate the honey.', 'I cannot bear with him.']],
  ['bared / barred', ['The dog [barred→bared] its teeth.', 'He was [bared→barred] from entering.'], ['The gate was barred.']],
  ['barred / barrel', ['It was a fight with no holds [barrel→barred].', 'They had him over a [barred→barrel].'], ['He climbed over a barred gate.']],
  ['base / basis', ['We met on a weekly [base→basis].', 'They camped at the [basis→base] of the hill.'], ['The base of the hill was wet.']],
  ['bases / basis', ['We met on a regular [bases→basis].', 'She covered all the [basis→bases].'], ['It had no basis in fact.']],
  ['bat / batter', ['He did not [batter→bat] an eyelid.', 'She made the pancake [bat→batter].'], ['Waves batter the shore.']],
  ['batten / battle', ['We must [battle→batten] down the hatches.', 'The [batten→battle] cry rang out.'], ['The battle was lost.']],
  ['beat / beet', ['She turned [beat→beet] red.', 'Her heart skipped a [beet→beat].'], ['She beat him at chess.']],
  ['beating / beeting', ['Stop [beeting→beating] around the bush.'], ['His heart was beating.']],
  ['beck and call / beckon call', ['He was at her [beckon call→beck and call].'], ['He was at her beck and call.', 'She did beckon, calling softly.']],
  ['bell / belle', ['She was the [bell→belle] of the ball.', 'The church [belle→bell] rang.'], ['The bell rang.']],
  ['berry / bury', ['Let us [berry→bury] the hatchet.', 'We ate [bury→berry] pie.'], ['They picked a berry.']],
  ['berth / birth', ['Give him a wide [birth→berth].', 'Where is his [berth→birth] certificate?'], ['The ship lay in her berth.']],
  ['beside / besides', ['He was [besides→beside] himself with rage.', 'I am tired. [Beside→Besides], it is late.'], ['She sat beside him.', 'Who came besides him?']],
  ['bias / biased', ['The judge was very [bias→biased].', 'It was a [bias→biased] opinion.'], ['There is bias in the report.', 'He had a bias against them.']],
  ['bipolar / polar', ['He suffers from [polar→bipolar] disorder.', 'A [bipolar→polar] bear swam by.'], ['The polar regions are cold.']],
  ['blase faire / laissez-faire', ['Their [blase faire→laissez-faire] attitude failed.'], ['She was blasé.']],
  ['blew / blue', ['It came out of the [blew→blue].', 'The wind [blue→blew] out the candle.'], ['The bird flew up and blew away.', 'The wind blew light snow.']],
  ['boar / bore', ['A wild [bore→boar] charged.', 'The lecture was [boaring→boring].'], ['He was a bore.', 'The boar charged.']],
  ['board / bored', ['I was [board→bored] stiff.', 'She was so [board→bored].', 'The [bored→board] of directors met.'], ['He came on board.', 'She was bored.']],
  ['boarder / border', ['They reached the [boarder→border] crossing.', 'He took in a paying [border→boarder].'], ['She was a boarder at the school.']],
  ['bogged / boggled', ['The mind [bogged→boggled] at it.', 'We got [boggled→bogged] down in details.'], ['The cart was bogged.']],
  ['bold / bowled', ['I was completely [bold→bowled] over.'], ['He was bold.']],
  ['bona fide / bonified', ['He was a [bonified→bona fide] hero.'], ['He was a bona fide hero.']],
  ['boos / booze', ['He was on the [boos→booze] again.', 'There were [booze→boos] and jeers.'], ['The boos grew louder.', 'More boos.']],
  ['born / borne', ['He was [borne→born] and raised here.', 'It was [born→borne] out by the facts.'], ['The cost was borne by all.', 'He was born in May.']],
  ['bough / bow', ['He [boughed→bowed] his head.', 'She took a [bough→bow].', 'The [bows→boughs] of the old oak creaked.'], ['A bough broke.', 'The bough his father cut lay there.', 'The bows of the ship rose.']],
  ['bouillon / bullion', ['Gold [bouillon→bullion] lay in the vault.', 'Add chicken [bullion→bouillon].'], ['Add a bouillon cube.']],
  ['bounce / bounds', ['It grew by leaps and [bounce→bounds].', 'The ball went out of [bounce→bounds].'], ['The ball will bounce.']],
  ['bow / bowels', ['They went deep into the [bows→bowels] of the earth.'], ['The bows of the ship rose.']],
  ['boy / buoy', ['He threw her a life [boy→buoy].', 'Oh [buoy→boy], that hurt.'], ['The boy swam.', 'The buoy bobbed.']],
  ['boyed / buoyed', ['She was [boyed→buoyed] by the news.'], ['She was buoyed by the news.']],
  ['brake / break', ['He slammed on the [break→brake].', 'He had to [brake→break] the news.', 'We took a lunch [brake→break].'], ['He pulled the brake.', 'At break of day.', 'He had to brake even harder.']],
  ['brakes / breaks', ['He hit the [breaks→brakes].', 'That [brakes→breaks] my heart.'], ['He checks the brakes.']],
  ['brawl / drawl', ['He spoke in a slow southern [brawl→drawl].', 'A bar [drawl→brawl] broke out.'], ['A brawl broke out.']],
  ['breach / breech', ['It was a [breech→breach] of trust.', 'It was a [breach→breech] birth.'], ['A breach in the wall.']],
  ['breaches / breeches', ['He wore riding [breaches→breeches].', 'These are [breeches→breaches] of contract.'], ['He pulled on his breeches.']],
  ['breadth / breath', ['She took a deep [breadth→breath].', 'The length and [breath→breadth] of the land.'], ['The breadth of the river was great.']],
  ['breath / breathe', ['I could not [breath→breathe] in there.', 'She took a deep [breathe→breath].'], ['Hold your breath.', 'He could at last breathe freely.', 'He made her breathe slowly.', 'Let no one breathe a word.']],
  ['bridal / bridle', ['They rode along the [bridal→bridle] path.', 'She bought her [bridle→bridal] gown.'], ['He held the bridle.']],
  ['broach / brooch', ['She wore a diamond [broach→brooch].', 'He [brooched→broached] the subject.'], ['He broached the subject.', 'She wore a brooch.']],
  ['bud / butt', ['Nip it in the [butt→bud].', 'He was the [bud→butt] of the joke.'], ['The rose bud opened.']],
  ['bunker / hunker', ['We had to [bunker→hunker] down for the night.'], ['The bunker was deep.']],
  ['but / butt', ['He stubbed out the cigarette [but→butt].', 'I wanted to go, [butt→but] he said no.'], ['He hit it with the rifle butt then ran.', 'I wanted to go, but he said no.']],
  ['buy / by', ['I went to [by→buy] some bread.', '[Buy→By] the way, he called.', 'He stood [buy→by] the door.'],
    ['I cannot be dictated to by a watch.', 'She was alluded to by him.']],
  ['by / bye', ['She said good [by→bye] to him.', 'It will come [bye→by] and by.'], ['She said goodbye.', 'A good-by was said.']],
  ['by / on', ['He did it [by→on] purpose.', 'I found it [on→by] accident.'], ['He came by accident.', 'It was done on purpose.']],
  ['by and large / by enlarge', ['It went well, [by enlarge→by and large].'], ['By and large it went well.']],
  ['callous / callus', ['He had a [callous→callus] on his heel.', 'It was a [callus→callous] remark.'], ['He was callous.']],
  ['calvary / cavalry', ['The [calvary→cavalry] charge broke the line.'], ['Calvary rose above the city.', 'The cavalry charged.']],
  ['cannon / canon', ['It is part of the literary [cannon→canon].', 'A [canon→cannon] ball rolled.', 'He was a loose [canon→cannon].'], ['The cannon fired.']],
  ['canvas / canvass', ['He carried a [canvass→canvas] bag.', 'They [canvased→canvassed] voters.'], ['A painting on canvas.']],
  ['cap / cape', ['It was a feather in his [cape→cap].', 'His [cap→cape] billowed behind him.'], ['He doffed his cap.']],
  ['capital / capitol', ['Use [capitol→capital] letters.', 'They met at the [capital→capitol] building.'], ['Paris is the capital of France.', 'The Capitol of the state was lit.']],
  ['carat / carrot', ['She wore an 18 [carrot→carat] gold ring.', 'We had [carat→carrot] cake.'], ['The carrot was sweet.']],
  ['caught / court', ['He was [court→caught] in the act.', 'He faced a [caught→court] martial.'], ['He was caught.']],
  ['cease / seize', ['[Cease→Seize] the day!', 'They [seize→cease] fire at dawn.'], ['The rain ceased.']],
  ['cent / sent', ['He was [cent→sent] away.', 'Ten [sent→cent] coins lay there.', 'It was ten per [sent→cent].'], ['She sent a letter.']],
  ['cents / sense', ['That makes [cents→sense].', 'Those are my two [sense→cents] worth.'], ['He had no cents.', 'The five sense organs.']],
  ['cereal / serial', ['She ate a bowl of [serial→cereal].', 'He was a [cereal→serial] killer.'], ['The serial ran in a magazine.']],
  ['chagrin / chargin', ['To her [chargin→chagrin], he left.'], ['To her chagrin, he left.']],
  ['chalk / chock', ['The room was [chalk→chock] full.', 'Just [chock→chalk] it up to experience.'], ['She wrote in chalk.']],
  ['champ / charm', ['Third time\'s a [champ→charm].', 'The horses were [charming→champing] at the bit.'], ['He was a champ.']],
  ['cheap / cheep', ['It was dirt [cheep→cheap].'], ['The chicks cheep.']],
  ['cheaped / cheeped', ['The chicks [cheaped→cheeped] all night.'], ['The birds cheeped.']],
  ['cheapest / cheepest', ['It was the [cheepest→cheapest] room.'], ['It was the cheapest room.']],
  ['chews / chooses', ['She [chews→chooses] to stay.', 'He [chooses→chews] on his pipe.'], ['He chews his food.']],
  ['chic / sheik', ['Her room was shabby [sheik→chic].', 'An Arab [chic→sheik] rode by.'], ['She was chic.']],
  ['choose / chose', ['You must [chose→choose] one.', 'Yesterday she [choose→chose] to stay.'], ['If she choose to come, let her.', 'Let her choose.']],
  ['chord / cord', ['He hurt his spinal [chord→cord].', 'It struck a [cord→chord] with him.'], ['He tied the cord.', 'He struck a chord.']],
  ['chords / cords', ['Her vocal [chords→cords] were sore.', 'He played piano [cords→chords].'], ['He played chords.']],
  ['cite / sight', ['He was lost to [cite→sight].', 'Can you [sight→cite] an example?'], ['Land was in sight.']],
  ['cite / site', ['It was a building [cite→site].', 'Can you [site→cite] an example?'], ['The site was cleared.']],
  ['claude / cloud', ['A [claude→cloud] of dust rose.'], ['Claude of Lorraine painted it.', 'Claude came over the hill.']],
  ['coarse / course', ['Of [coarse→course], he knew.', 'He was, of [coarse→course], late.', 'The main [coarse→course] was fish.'],
    ['A shirt of coarse, heavy linen.', 'He ran his hand over her coarse hair.', 'Of course hair grows.', 'She altered the coarse fabric.']],
  ['coarsely / coursely', ['He chopped it [coursely→coarsely].'], ['He chopped it coarsely.']],
  ['collected / collective', ['She stayed calm and [collective→collected].', 'They used [collected→collective] bargaining.'], ['The collected works.']],
  ['coma / comma', ['She lay in a [comma→coma].', 'That is a [coma→comma] splice.'], ['Add a comma after it.']],
  ['complement / compliment', ['He paid her a [complement→compliment].', 'The ship had a full [compliment→complement] of men.'], ['The wine is a fine complement to fish.']],
  ['complementary / complimentary', ['Red and green are [complimentary→complementary] colours.', 'They gave us [complementary→complimentary] drinks.'], ['It was a complimentary remark.']],
  ['complemented / complimented', ['He [complemented→complimented] her on her dress.'], ['The sauce complemented the fish.']],
  ['conscience / conscious', ['She was [conscience→conscious] of his gaze.', 'He had a guilty [conscious→conscience].'], ['His conscience was clear.', 'She was conscious.']],
  ['conscientious / conscious', ['He was a [conscious→conscientious] objector.', 'It was a [conscientious→conscious] decision.'], ['She was conscientious.']],
  ['coop / coupe', ['The fox got into the chicken [coupe→coop].', 'He drove a sports [coop→coupe].'], ['The coop was empty.']],
  ['council / counsel', ['The town [counsel→council] met.', 'He kept his own [council→counsel].', 'He hired legal [council→counsel].'], ['The council met.', 'She gave wise counsel.']],
  ['cove / trove', ['It was a treasure [cove→trove].', 'We moored in a sheltered [trove→cove].'], ['A hidden trove of letters.']],
  ['cow tail / kowtow', ['He would not [cow tail→kowtow] to them.'], ['The cow tail swished.']],
  ['cow tailed / kowtowed', ['He [cow tailed→kowtowed] to the king.'], ['He kowtowed to the king.']],
  ['coward / cowered', ['She [coward→cowered] in the corner.', 'He was such a [cowered→coward]!'], ['He was a coward.', 'She cowered.']],
  ['creak / creek', ['They camped by the [creak→creek] bed.', 'The door [creeked→creaked] open.'], ['The door creaked.', 'The creek ran dry.']],
  ['cue / queue', ['We stood in a long [cue→queue].', 'He came in right on [queue→cue].'], ['That was his cue.', 'The queue moved.']],
  ['curb / curve', ['There was a sharp [curb→curve] ahead.', 'Try to [curve→curb] your enthusiasm.'], ['He parked by the curb.']],
  ['curb ball / curveball', ['He threw a [curb→curve] ball.'], ['He threw a curveball.']],
  ['dane / deign', ['She did not [dane→deign] to answer.'], ['Danes to the north raided the coast.']],
  ['dashboard / washboard', ['He had [dashboard→washboard] abs.', 'The [washboard→dashboard] lights glowed.'], ['The dashboard glowed.']],
  ['death / depth', ['In the [death→depth] of winter they starved.', 'She was scared to [depth→death].'], ['The depth of the well was great.']],
  ['death knell / death nail', ['It was the death [nail→knell] of the firm.'], ['It was the death knell of the firm.']],
  ['decent / descent', ['The [decent→descent] from the hill was steep.', 'She was of Irish [decent→descent].', 'He was a [descent→decent] chap.'], ['He made a decent living.', 'The descent was steep.']],
  ['defuse / diffuse', ['She tried to [diffuse→defuse] the situation.', 'A [defused→diffused] light fell.'], ['The light was diffuse.']],
  ['desert / dessert', ['He was stranded on a [dessert→desert] island.', 'We had chocolate [desert→dessert].'], ['They crossed the desert.', 'They would not desert him.']],
  ['deserts / desserts', ['He got his just [desserts→deserts].'], ['The desserts were sweet.']],
  ['dew / do', ['The morning [do→dew] glistened.', 'How [dew→do] you know?'], ['The dew you see is heavy.', 'What do you do?']],
  ['diamond dozen / dime a dozen', ['Such men are a [diamond dozen→dime a dozen].'], ['He sold a diamond.']],
  ['die / dye', ['She [died→dyed] her hair red.', 'The [dye→die] is cast.'], ['He died young.', 'The dye from berries ran.']],
  ['died / dyed', ['She [died→dyed] the cloth blue.', 'He [dyed→died] in battle.'], ['He died in battle.']],
  ['discreet / discrete', ['Please be [discrete→discreet].', 'It breaks into [discreet→discrete] units.'], ['She was discreet.']],
  ['dissidence / dissonance', ['He felt cognitive [dissidence→dissonance].'], ['Dissidence grew in the army.']],
  ['do / due', ['It will come in [do→due] course.', 'What [due→do] you want?'], ['The rent is due.', 'The respect due you is great.', 'We do process claims.']],
  ['do to / due to', ['It was [do→due] to the fact that he lied.'], ['What did you do to him?']],
  ['doe / dough', ['She kneaded the bread [doe→dough].', 'She had big [dough→doe] eyes.'], ['A doe ran by.']],
  ['dog-eat-dog / doggy dog', ['It is a [doggy dog→dog-eat-dog] world.'], ['It is a dog-eat-dog world.']],
  ['doorjam / doorjamb', ['He leaned on the [doorjam→doorjamb].'], ['He leaned on the doorjamb.']],
  ['draw / drawer', ['It is in the top [draw→drawer].', 'It was the luck of the [drawer→draw].'], ['He opened the drawer.', 'She began to draw.']],
  ['dual / duel', ['He challenged him to a [dual→duel].', 'The car has [duel→dual] controls.'], ['It had a dual role.']],
  ['ear / year', ['He grinned from ear to [year→ear].', 'We will go next [ear→year].'], ['She pierced her ear.', 'Year to year it grew.']],
  ['eck cetera / et cetera', ['Bread, milk, [eck→et] cetera.'], ['Bread, milk, et cetera.']],
  ['elicit / illicit', ['He tried to [illicit→elicit] a response.', 'They had an [elicit→illicit] affair.'], ['He tried to elicit a response.']],
  ['eminent / imminent', ['They were in [eminent→imminent] danger.', 'He was an [imminent→eminent] physician.'], ['Danger was imminent.']],
  ['ensure / insure', ['He [ensured→insured] the house against fire.'], ['Ensure that the door is locked.', 'He insured the house.']],
  ['escape goat / scapegoat', ['He was made the [escape goat→scapegoat].'], ['He was made the scapegoat.']],
  ['eternally / internally', ['He was bleeding [eternally→internally].', 'I am [internally→eternally] grateful.'], ['He was eternally grateful.']],
  ['ewe / yew', ['An old [ewe→yew] tree stood there.', 'The [yew→ewe] bleated.'], ['The ewe bleated.']],
  ['ewe / you', ['Thank [ewe→you] for coming.', 'The [you→ewe] and her lamb slept.'], ['The ewe and her lamb slept.']],
  ['exacerbate / exasperate', ['It will [exasperate→exacerbate] the problem.', 'His delays [exacerbated→exasperated] me.'], ['He gave an exasperated sigh.']],
  ['exact / extract', ['He swore to [extract→exact] revenge.', 'The dentist [exacted→extracted] a tooth.'], ['They extracted a tooth.']],
  ['faint / feint', ['He made a [faint→feint] to the left.', 'She was [feint→faint] hearted.', 'She nearly [feinted→fainted] at the sight.'], ['He feinted left.', 'She felt faint.']],
  ['faithful / fateful', ['On that [faithful→fateful] day they met.', 'He was a [fateful→faithful] servant.'], ['A faithful servant.']],
  ['fate / fete', ['That sealed his [fete→fate].'], ['The fete was rained off.']],
  ['fate / fête', ['That sealed her [fête→fate].', 'We went to the village [fate→fête].'], ['It was her fate.']],
  ['fathom / phantom', ['I cannot [phantom→fathom] why.', 'He had [fathom→phantom] limb pains.'], ['A phantom walked.']],
  ['faze / phase', ['It didn\'t [phase→faze] him.', 'They will [faze→phase] it out.', 'It was a passing [faze→phase].'], ['The moon changed phase.']],
  ['fazed / phased', ['Nothing [phased→fazed] her.', 'He was [unphased→unfazed].'], ['It was phased out.']],
  ['fell / foul', ['In one [foul→fell] swoop he was gone.', 'They suspected [fell→foul] play.'], ['He fell.']],
  ['find / fined', ['He was [find→fined] for speeding.', 'I can\'t [fined→find] it.'], ['He was fined.']],
  ['fiscal / physical', ['The [physical→fiscal] year ends in April.', 'He needs [fiscal→physical] therapy.'], ['Fiscal policy is dull.']],
  ['flagrant / fragrant', ['She held the [flagrant→fragrant] roses.', 'It was a [fragrant→flagrant] breach.'], ['A flagrant breach.']],
  ['flair / flare', ['He fired a [flair→flare] gun.', 'She has a [flare→flair] for drama.'], ['She had flair.', 'A dramatic flare lit the sky.', 'The sky lit with flare and fire.']],
  ['flaired / flared', ['Tempers [flaired→flared].'], ['Tempers flared.']],
  ['flak / flap', ['He took [flap→flak] for it.', 'She got in a [flak→flap] about it.'], ['The flap of the tent.']],
  ['flaunt / flout', ['He liked to [flaunt→flout] the rules.', 'She [flouted→flaunted] her wealth.'], ['She flaunted her wealth.']],
  ['flesh / flush', ['We need to [flush→flesh] out the details.', 'He was [flesh→flush] with money.'], ['Flesh and blood.']],
  ['flew / flu', ['She caught the [flew→flu] again.'], ['The bird flew.']],
  ['flew / flue', ['The chimney [flew→flue] was blocked.', 'The bird [flue→flew] away.'], ['The smoke went up the flue.']],
  ['flour / flower', ['Add a cup of [flower→flour].'], ['She picked a flower.', 'A bag of flower seeds.', 'The cake was coated with flower petals.']],
  ['flour / flowers', ['He brought a bunch of [flour→flowers].'], ['A bag of flour.']],
  ['floured / flowered', ['She wore a [floured→flowered] dress.', 'She [flowered→floured] the board.'], ['She floured the board.']],
  ['flours / flowers', ['A vase of [flours→flowers] stood there.'], ['Flours of many kinds.']],
  ['flu / flue', ['The stove [flu→flue] was cracked.', 'He had a [flue→flu] shot.', 'Time [flu→flew] by.'], ['He had the flu.']],
  ['for / fore', ['He came to the [for→fore].', 'The ship rolled [for→fore] and aft.', '[Fore→For] example, this.'], ['It is for you.']],
  ['for / four', ['It was [for→four] o\'clock.', 'He was [four→for] ever gone.'], ['It was for him.', 'There were four of us.']],
  ['fore / four', ['He came at [fore→four] o\'clock.', 'The ship pitched [four→fore] and aft.'], ['He went forth.', 'He nodded to the four.']],
  ['forefathers / fourfathers', ['Our [fourfathers→forefathers] built it.'], ['Our forefathers built it.']],
  ['foregone / forgone', ['It was a [forgone→foregone] conclusion.'], ['It was a foregone conclusion.', 'He had forgone his pay.']],
  ['foreword / forward', ['He stepped [foreword→forward].', 'She wrote the [forward→foreword] to the book.'], ['He read the foreword to the book.', 'He stepped forward.']],
  ['formally / formerly', ['The town [formally→formerly] known as Bytown.', 'They dressed [formerly→formally] for dinner.'], ['It was formerly known as Bytown.', 'He was formally known as Sir John.']],
  ['fors / fours', ['He was on all [fors→fours].'], ['He was on all fours.']],
  ['forth / fourth', ['It was the [forth→fourth] time.', 'He walked back and [fourth→forth].'], ['He went forth.', 'He came fourth in the race.']],
  ['foul / fowl', ['They shot wild [foul→fowl].', 'There was [fowl→foul] play.'], ['The weather was foul.']],
  ['friar / fryer', ['Heat the deep [friar→fryer].', 'A Franciscan [fryer→friar] prayed.'], ['The friar prayed.']],
];

test('sound-alikes a to f: each slip is found with its key and its fix reads back right', () => {
  for (const [pair, slips] of CASES) {
    for (const sentence of slips) {
      const want = marked(sentence);
      const found = ruleFindings(want.text);
      const at = found.find((f) => f.start === want.start);
      assert.ok(at, `${pair}: nothing found at "${want.text.slice(want.start, want.end)}" in ${want.text} (${JSON.stringify(found)})`);
      assert.equal(at.end, want.end, `${pair}: ${sentence}`);
      assert.deepEqual(at.keys, [want.key], `${pair}: ${sentence}`);
      const fixed = want.text.slice(0, at.fix.start) + at.fix.with + want.text.slice(at.fix.end);
      assert.equal(fixed, want.fixed, `${pair}: ${sentence}`);
      assert.equal(found.length, 1, `${pair}: one finding in ${want.text}: ${JSON.stringify(found)}`);
    }
  }
});

test('sound-alikes a to f: right uses of the words, dialogue and older English are left alone', () => {
  for (const [pair, , rights] of CASES) {
    for (const text of rights) assert.deepEqual(ruleFindings(text), [], `${pair}: ${text}`);
  }
});

test('sound-alikes a to f: the fix keeps the book\u2019s apostrophe and the writer\u2019s capital', () => {
  const rows = [
    ['It didn\u2019t phase him. It\u2019s true.', 'faze'],
    ['Cease the day!', 'Seize'],
    ['Fore example, this.', 'For'],
  ];
  for (const [text, fix] of rows) assert.equal(ruleFindings(text)[0].fix.with, fix, text);
  assert.deepEqual(ruleFindings('Out of the blew, he came.').map((f) => f.keys[0]), ['blew \u2192 blue']);
});

// The word pairs from "a lot / allot" to "friar / fryer", as the homophone rules know them.
const PAIRS = `a lot / allot; a part / apart; accept / except; ado / to do; advice / advise; aerie / airy; affect / effect; affected / effected; affecting / effecting; affects / effects; age / edge; ail / ale; air / err; airs / errs; aisle / isle; albeit / all be it; allotted / alotted; allowed / aloud; altar / alter; and / in; and / of; anecdote / antidote; another words / in other words; ant / aunt; arc / ark; arrow / narrow; aspersions / dispersions; assault / insult; asterisk / astrick; away / aweigh; b-line / beeline; back / beck; bacon / beacon; bail / bale; bailing / baling; baited / bated; bald / bold; balling / bawling; bare / bear; bared / barred; barred / barrel; base / basis; bases / basis; bat / batter; batten / battle; beat / beet; beating / beeting; beck and call / beckon call; bell / belle; berry / bury; berth / birth; beside / besides; bias / biased; bipolar / polar; blase faire / laissez-faire; blew / blue; boar / bore; board / bored; boarder / border; bogged / boggled; bold / bowled; bona fide / bonified; boos / booze; born / borne; bough / bow; bouillon / bullion; bounce / bounds; bow / bowels; boy / buoy; boyed / buoyed; brake / break; brakes / breaks; brawl / drawl; breach / breech; breaches / breeches; breadth / breath; breath / breathe; bridal / bridle; broach / brooch; bud / butt; bunker / hunker; but / butt; buy / by; by / bye; by / on; by and large / by enlarge; callous / callus; calvary / cavalry; cannon / canon; canvas / canvass; cap / cape; capital / capitol; carat / carrot; caught / court; cease / seize; cent / sent; cents / sense; cereal / serial; chagrin / chargin; chalk / chock; champ / charm; cheap / cheep; cheaped / cheeped; cheapest / cheepest; chews / chooses; chic / sheik; choose / chose; chord / cord; chords / cords; cite / sight; cite / site; claude / cloud; coarse / course; coarsely / coursely; collected / collective; coma / comma; complement / compliment; complementary / complimentary; complemented / complimented; conscience / conscious; conscientious / conscious; coop / coupe; council / counsel; cove / trove; cow tail / kowtow; cow tailed / kowtowed; coward / cowered; creak / creek; cue / queue; curb / curve; curb ball / curveball; dane / deign; dashboard / washboard; death / depth; death knell / death nail; decent / descent; defuse / diffuse; desert / dessert; deserts / desserts; dew / do; diamond dozen / dime a dozen; die / dye; died / dyed; discreet / discrete; dissidence / dissonance; do / due; do to / due to; doe / dough; dog-eat-dog / doggy dog; doorjam / doorjamb; draw / drawer; dual / duel; ear / year; eck cetera / et cetera; elicit / illicit; eminent / imminent; ensure / insure; escape goat / scapegoat; eternally / internally; ewe / yew; ewe / you; exacerbate / exasperate; exact / extract; faint / feint; faithful / fateful; fate / fete; fate / fête; fathom / phantom; faze / phase; fazed / phased; fell / foul; find / fined; fiscal / physical; flagrant / fragrant; flair / flare; flaired / flared; flak / flap; flaunt / flout; flesh / flush; flew / flu; flew / flue; flour / flower; flour / flowers; floured / flowered; flours / flowers; flu / flue; for / fore; for / four; fore / four; forefathers / fourfathers; foregone / forgone; foreword / forward; formally / formerly; fors / fours; forth / fourth; foul / fowl; friar / fryer`.split('; ');

test('sound-alikes a to f: every pair of the range has a sentence where a rule finds its slip', () => {
  const covered = new Set(CASES.filter(([, slips]) => slips.length > 0).map(([pair]) => pair));
  assert.deepEqual(PAIRS.filter((pair) => !covered.has(pair)), []);
  assert.deepEqual(CASES.map(([pair]) => pair).filter((pair) => !PAIRS.includes(pair)), [], 'rows name pairs of the range');
});
