'use strict';
// The first start's setup in the bar: which editor the writer uses, and
// allowing the program to control it.

// A setting of the program: whether it can control the writer's editors here.
const SHIM_CONTROLS_EDITORS = !(shimShell && shimShell.settings && shimShell.settings.controlsEditors === false);

function shimTrackFeature(name, label) {
  if (typeof window.quillbrookTrack === 'function') shimCallPanel(() => window.quillbrookTrack(name, label));
}

async function shimSetupAskWord() {
  let error;
  try {
    error = setupWordError(await shimInvoke('word_script', { request: JSON.stringify({ action: 'probe', path: '' }) }));
  } catch (e) {
    error = setupWordError(undefined, shimErrorText(e));
  }
  if (!shimSetup) return;
  const outcome = setupWordOutcome(error);
  shimTrackFeature(...outcome.count);
  if (outcome.end) return shimSetupEnd(true);
  shimSetup = { ...shimSetup, said: outcome.said };
  shimRenderBar();
}

async function shimSetupAskAccessibility() {
  const allowed = await shimInvoke('accessibility_ask').catch(() => false);
  if (!shimSetup) return;
  if (allowed === true) {
    shimTrackFeature('setup_allowed', shimSetup.app);
    return shimSetupEnd(true);
  }
  shimSetup = { ...shimSetup, step: 'check' };
  shimRenderBar();
}

async function shimSetupCheckAccessibility() {
  const allowed = await shimInvoke('accessibility_allowed').catch(() => false);
  if (!shimSetup) return;
  if (allowed === true) shimTrackFeature('setup_allowed', shimSetup.app);
  else shimTrackFeature('setup_refused', shimSetup.app + 'Accessibility');
  shimSetupEnd(true);
}

function shimSetupEnd(addBook) {
  shimSetup = null;
  shimInvoke('setup_done').catch(shimIgnore);
  shimRenderBar();
  if (addBook && shimDocs.length === 0 && !shimAddOpen) shimToggleAddPanel();
}
