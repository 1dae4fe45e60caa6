'use strict';
// The test rules' switch in Settings: five clicks within 3 seconds on the
// version line show "Use test rules"; ticking or unticking it switches the
// rules updater between the maker's live and test files. A box that is on
// keeps the field in sight.

const RULES_SWITCH_CLICKS = 5;
const RULES_SWITCH_WITHIN_MS = 3000;

function rulesSwitchNote(domain) {
  return `The checks\u2019 rules from the test file on ${domain} instead of the live one, to try them before they go out. `
    + '\u201cTest rules\u201d shows under Scan now while it\u2019s on.';
}

// Whether the last clicks (times in ms, oldest first) open the switch.
function rulesSwitchOpens(clicks) {
  return clicks.length >= RULES_SWITCH_CLICKS
    && clicks[clicks.length - 1] - clicks[clicks.length - RULES_SWITCH_CLICKS] <= RULES_SWITCH_WITHIN_MS;
}

function rulesSwitchStart() {
  const line = document.getElementById('versionLine');
  const field = document.getElementById('rulesTestField');
  const box = document.getElementById('chkRulesTest');
  const note = document.getElementById('rulesTestNote');
  if (!line || !field || !box || typeof quilmoRules !== 'object') return;
  if (note) note.textContent = rulesSwitchNote(rulesSiteFromSettings().domain);
  const clicks = [];
  line.addEventListener('click', () => {
    clicks.push(Date.now());
    clicks.splice(0, Math.max(0, clicks.length - RULES_SWITCH_CLICKS));
    if (rulesSwitchOpens(clicks)) field.hidden = false;
  });
  box.addEventListener('change', () => quilmoRules.setTest(box.checked));
  quilmoRules.started().then(() => {
    box.checked = quilmoRules.testOn();
    if (box.checked) field.hidden = false;
  });
}
